ostrel.design @top {
  ostrel.class sym @A {
  }
  ostrel.class sym @B {
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>, targetName = #brell.inner_ref<@top::@A>}> : () -> !ostrel.scoperef
    "test.use"(%a) : (!ostrel.scoperef) -> ()
  }
}
