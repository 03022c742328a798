ostrel.design @top {
  ostrel.container sym @C {
    ostrel.class sym @A {}
  }
}
