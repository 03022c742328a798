ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    %o = "ostrel.wire.output"(%v) : (i32) -> !ostrel.portref<out i32>
  }
}
