ostrel.design @top {
  ostrel.class sym @A {
    %a = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@a>, type = i32}> : () -> !ostrel.portref<out i32>
  }
}
