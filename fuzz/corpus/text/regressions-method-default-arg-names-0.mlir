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
