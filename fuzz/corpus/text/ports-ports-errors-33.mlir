ostrel.design @top {
  ostrel.class sym @A {
    %v = "test.value"() : () -> i32
    %o = ostrel.wire.output @o, %v : i32 {name = @n}
  }
}
