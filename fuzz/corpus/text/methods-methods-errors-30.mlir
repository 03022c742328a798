ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.call <@top::@df>() : () -> ()
      ostrel.return
    }
    ostrel.method.df @df() {
      ostrel.return
    }
  }
}
