ostrel.design @top {
  ostrel.class sym @A attributes {inner_sym = "A"} {}
}
