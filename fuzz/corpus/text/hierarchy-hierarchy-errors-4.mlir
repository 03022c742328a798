ostrel.design @top {
  ostrel.class sym @A attributes {name = 5} {}
}
