%v = "test.value"() : () -> i32
ostrel.design @top {
  ostrel.class sym @A {
    "test.use"(%v) : (i32) -> ()
  }
}
