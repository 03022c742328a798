ostrel.design @top {
  ostrel.class sym @Outer {
    ostrel.container sym @Inner {
      %leaf = ostrel.instance @leaf, <@top::@Leaf>
    }
    %inner = ostrel.container.instance @inner, <@top::@Inner>
    "test.region"() ({
      %deep = ostrel.instance @deep, <@top::@Leaf>
    }) : () -> ()
  }
  ostrel.class sym @Leaf {}
}
