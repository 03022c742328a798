ostrel.design @top {
  "ostrel.container"() <{inner_sym = #brell.inner_sym<@A>}> ({
  ^bb0:
    "test.x"() : () -> ()
  ^bb1:
    "test.y"() : () -> ()
  }) : () -> ()
}
