ostrel.design @top {
  ostrel.class sym @A {
    %p = "ostrel.path"() <{path = [#ostrel.step<child, @a : !ostrel.scoperef<@top::@A>>]}> : () -> !ostrel.scoperef
  }
}
