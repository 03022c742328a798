ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.container.instance @a, <@nowhere::@A>
  }
}
