ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    %o = "ostrel.wire.output"(%v) <{inner_sym = #brell.inner_sym<@o>}> : (i32) -> i32
  }
}
