ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() attributes (i32) {
      ostrel.return
    }
  }
}
