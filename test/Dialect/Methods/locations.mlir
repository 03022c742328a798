// RUN: ostrel-opt %s --mlir-print-debuginfo --mlir-print-local-scope | FileCheck %s

// Argument locations are printed in the header with the other locations;
// an argument written without one gets the place of its name.
ostrel.design @top {
  ostrel.class sym @A {
    // CHECK: ostrel.method @f(%a: i32 loc("given":3:4), %b: i1 loc("{{.*}}locations.mlir":[[# @LINE + 1]]:48))
    ostrel.method @f(%a: i32 loc("given":3:4), %b: i1) {
      ostrel.return
    }
    // The terminator a block gets when the text leaves it out is placed at
    // the block operation.
    // CHECK-LABEL: ostrel.method @g(
    // CHECK: ostrel.sblock.return loc("{{.*}}locations.mlir":[[# @LINE + 2]]:7)
    ostrel.method @g(%x: i32) {
      ostrel.sblock(%v : i32 = %x) {
      }
      ostrel.return
    }
  }
}
