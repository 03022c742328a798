// A method argument written with a number prints with MLIR's default name
// (`%arg0`); reading that back stores "arg0" in `argNames`, and the next print
// proposes it as an explicit name, so the default names of nested block
// arguments are numbered anew and clash: `%arg1` becomes `%arg0_0`. The
// custom form is then not a fixed point. Found by ostrel-mutate-fuzzer.
// Expected to fail until the printed form is stable.
// XFAIL: *
// RUN: %ostrel-opt-plain %s > %t.1.mlir
// RUN: %ostrel-opt-plain %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @g(%x: i32, %0: i32) {
      ostrel.sblock (%b : i32 = %x) {
        ostrel.sblock.return
      }
      ostrel.return
    }
  }
}
