ostrel.design @top {
  ostrel.class sym @A {
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @b : !ostrel.scoperef<@top::@B>>]
  }
}
