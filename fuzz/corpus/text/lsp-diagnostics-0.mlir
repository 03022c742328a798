ostrel.design @top {
  ostrel.class sym @A {
    %b = ostrel.instance @b, <@top::@Missing>
  }
}
