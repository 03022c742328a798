ostrel.design @top {
  ostrel.class sym @A {
    %a = "ostrel.port.output"() <{inner_sym = #brell.inner_sym<@a>, type = i32}> : () -> !ostrel.portref<out i64>
  }
}
