ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() {
      ostrel.sblock.inline.begin
      ostrel.return
    }
  }
}
