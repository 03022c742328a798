ostrel.design @top {
  ostrel.class sym @A {}
  ostrel.container sym @A {}
}
