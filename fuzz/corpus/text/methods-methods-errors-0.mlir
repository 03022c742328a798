ostrel.design @top {
  ostrel.container sym @C {
    ostrel.method @f() {
      ostrel.return
    }
  }
}
