ostrel.design @top {
  ostrel.class sym @A {
    %w:2 = "ostrel.wire.input"() : () -> (!ostrel.portref<in i32>, i32)
  }
}
