// MLIR's own limit, which the fuzz targets skip (fuzz/FuzzCommon.cpp): a
// `builtin.module` whose symbol name is empty verifies, and its custom form
// prints the name as `@<<INVALID EMPTY SYMBOL>>`, which does not parse. The
// generic form and bytecode keep the name. Found as bytecode, whose string
// table can spell the empty name. test/Fuzz/known-limits.test checks that the
// limit is still there.
module @"" {
}
