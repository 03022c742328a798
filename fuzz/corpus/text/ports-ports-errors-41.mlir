ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.scope"() : () -> !ostrel.scoperef
    %p = ostrel.get_port %s, @a : !ostrel.scoperef -> i32
  }
}
