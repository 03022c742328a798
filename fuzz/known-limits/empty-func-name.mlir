// MLIR's own limit, which the fuzz targets skip (fuzz/FuzzCommon.cpp): a
// `func.func` whose symbol name is empty verifies, and its custom form
// prints the name as `@<<INVALID EMPTY SYMBOL>>`, which does not parse.
// test/Fuzz/known-limits.test checks that the limit is still there.
func.func @""() {
  return
}
