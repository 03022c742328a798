ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() attributes {argNames = 1} {
      ostrel.return
    }
  }
}
