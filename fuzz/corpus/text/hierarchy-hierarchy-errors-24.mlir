ostrel.design @top {
  ostrel.class sym @A {
    %p = "ostrel.path"() : () -> !ostrel.scoperef
  }
}
