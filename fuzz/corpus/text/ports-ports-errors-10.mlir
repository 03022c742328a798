ostrel.design @top {
  ostrel.class sym @A {
    %a = "ostrel.port.input"() : () -> !ostrel.portref<in i32>
  }
}
