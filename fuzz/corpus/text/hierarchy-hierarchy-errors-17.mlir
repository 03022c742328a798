ostrel.design @top {
  ostrel.container sym @C {}
  ostrel.class sym @A {
    %a = ostrel.instance @a, <@top::@C>
  }
}
