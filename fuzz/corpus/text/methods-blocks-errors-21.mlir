ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.sblock() {
        ostrel.sblock.inline.end
      }
      ostrel.return
    }
  }
}
