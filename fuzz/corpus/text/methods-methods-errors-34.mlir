ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%x: i32) {
      ostrel.call <@top::@f>(%x) : i32
      ostrel.return
    }
  }
}
