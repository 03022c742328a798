ostrel.design @top {
  ostrel.class sym @A {}
  ostrel.class sym @B {
    %a = ostrel.instance @a, <@top::@A>
  }
}
