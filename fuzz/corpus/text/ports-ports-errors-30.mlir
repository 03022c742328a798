ostrel.design @top {
  ostrel.class sym @A {
    %w = "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> !ostrel.portref<in i32>
  }
}
