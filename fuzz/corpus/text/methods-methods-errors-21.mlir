ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%b: i1) -> i32 {
      ostrel.return %b : i1
    }
  }
}
