// A method argument without a name of its own prints with the printer's
// default name (`%arg0`); reading that back must not turn it into an
// explicit name, or the default names of nested block arguments would be
// numbered anew and the printed form would not be a fixed point. Found by
// fuzzing.
// RUN: ostrel-opt %s > %t.1.mlir
// RUN: ostrel-opt %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir
// RUN: FileCheck %s < %t.2.mlir

// CHECK: ostrel.method @g(%x: i32, %arg0: i32)  -> () {
// CHECK-NEXT: ostrel.sblock (%arg1 : i32 = %x) {
// CHECK: ostrel.method @h(%arg0: i32, %arg1: i32)  -> () {
ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @g(%x: i32, %0: i32) {
      ostrel.sblock (%b : i32 = %x) {
        ostrel.sblock.return
      }
      ostrel.return
    }
    ostrel.method @h(%arg0: i32, %arg7: i32) {
      ostrel.return
    }
  }
}
