ostrel.design @top {
  ostrel.class "a{b}|<c>\"d" sym @Odd {}
}
