ostrel.design @top {
  ostrel.class sym @A {
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>}> : () -> !ostrel.scoperef
  }
}
