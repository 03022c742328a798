ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a) {
      ostrel.return
    }
  }
}
