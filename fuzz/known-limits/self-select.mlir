// MLIR's own limit, which the fuzz targets skip (fuzz/FuzzCommon.cpp): in a
// graph region an operation may use its own result, and MLIR's canonicalizer
// never stops on an `arith.select` that does (`mlir-opt-22 --canonicalize
// --allow-unregistered-dialect` on this file does not return). No lit test
// checks it, since a check of a loop needs a time limit.
"builtin.module"() ({
  %0 = "test.value"() : () -> i1
  %1 = "test.value"() : () -> i32
  %2 = "arith.select"(%0, %1, %2) : (i1, i32, i32) -> i32
  "test.use"(%2) : (i32) -> ()
}) : () -> ()
