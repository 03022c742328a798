ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%c: i1, %v: i32) -> i32 {
      "test.cond_br"(%c)[^bb1, ^bb2] : (i1) -> ()
    ^bb1:
      ostrel.return %v : i32
    ^bb2:
      ostrel.return %c : i1
    }
  }
}
