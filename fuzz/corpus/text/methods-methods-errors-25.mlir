ostrel.design @top {
  ostrel.class sym @A {
    ostrel.return
  }
}
