ostrel.design @top {
  ostrel.class sym @A {
    %w:2 = "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> (!ostrel.portref<out i32>, i32)
  }
}
