ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32, %b: i1) -> (i32, i32) {
      ostrel.return %a, %b : i32, i1
    }
  }
}
