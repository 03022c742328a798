ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.container.instance @a, <@top::@A>
  }
}
