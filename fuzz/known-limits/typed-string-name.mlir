// MLIR's own limit, which the fuzz targets skip (fuzz/FuzzCommon.cpp): the
// string constraints of operation definitions (`StrAttr`, `SymbolNameAttr`)
// accept a string with a type, and custom forms print the string without
// it, so the names below read back as plain strings. This project's
// `ostrel.design` and `ostrel.class` take the same constraints and do the
// same. test/Fuzz/known-limits.test checks that the limit is still there.
"builtin.module"() <{sym_name = "m" : i64}> ({
  "ostrel.design"() <{sym_name = "top" : i64}> ({
    "ostrel.class"() <{inner_sym = #brell.inner_sym<@A>, name = "adder" : i32}> ({
    ^bb0:
    }) : () -> ()
  }) : () -> ()
}) : () -> ()
