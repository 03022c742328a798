ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%x: i32, %y: i32) {
      ostrel.call <@top::@f>(%x, %y) : (i32) -> i32
      ostrel.return
    }
  }
}
