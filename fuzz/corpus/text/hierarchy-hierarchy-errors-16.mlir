ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.instance @a, <@top::@Missing>
  }
}
