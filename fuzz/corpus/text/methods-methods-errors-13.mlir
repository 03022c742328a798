ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() -> (i32 {
      ostrel.return
    }
  }
}
