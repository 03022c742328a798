// A method header spells the argument names as the entry block's SSA names,
// so names that are no SSA name, that the printer renames (a duplicate, a
// clash with a name in scope, a number, the printer's own `arg<N>`) or a
// list of another length than the arguments read back changed, silently.
// Found by the strict fuzz harness; the fuzz targets skip inputs that show
// it until it is fixed (fuzz/FuzzCommon.cpp).
// XFAIL: *
// RUN: ostrel-opt %s | ostrel-opt --mlir-print-op-generic | FileCheck %s

// CHECK: argNames = ["a b", "y", "y", "0", "arg0", "x"]
// CHECK: argNames = []
"ostrel.design"() <{sym_name = "top"}> ({
  "ostrel.class"() <{inner_sym = #brell.inner_sym<@A>}> ({
    %x = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@x>, type = i32}> : () -> !ostrel.portref<in i32>
    "ostrel.method"() <{argNames = ["a b", "y", "y", "0", "arg0", "x"], function_type = (i32, i32, i32, i32, i32, i32) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a0: i32, %a1: i32, %a2: i32, %a3: i32, %a4: i32, %a5: i32):
      "ostrel.return"() : () -> ()
    }) : () -> ()
    "ostrel.method"() <{argNames = [], function_type = (i32) -> (), inner_sym = #brell.inner_sym<@g>}> ({
    ^bb0(%b0: i32):
      "ostrel.return"() : () -> ()
    }) : () -> ()
  }) : () -> ()
}) : () -> ()
