ostrel.design @top {
  ostrel.class sym @A {
    %s = "test.port"() : () -> !ostrel.portref<in i32>
    %p = ostrel.get_port %s, @a : !ostrel.portref<in i32> -> !ostrel.portref<in i32>
  }
}
