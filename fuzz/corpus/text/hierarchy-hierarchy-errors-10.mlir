ostrel.design @top {
  ostrel.class @A {}
}
