ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() -> (i32, i1) {
      %a = "test.constant"() : () -> i32
      ostrel.return %a : i32
    }
  }
}
