ostrel.design @top {
  ostrel.class sym @A {
    %p = ostrel.path [#ostrel.step<child, @b : !ostrel.scoperef<@top::@A>>, #ostrel.step<parent : !ostrel.scoperef>]
  }
}
