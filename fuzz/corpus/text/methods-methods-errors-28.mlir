ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32) -> i32 {
      ostrel.return %a
    }
  }
}
