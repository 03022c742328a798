ostrel.design @top {
  ostrel.class sym @A {
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>] {path = [1]}
  }
}
