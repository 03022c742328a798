ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32 loc("given":3:4), %b: i1) {
      ostrel.return
    }
    ostrel.method @g(%x: i32) {
      ostrel.sblock(%v : i32 = %x) {
      }
      ostrel.return
    }
  }
}
