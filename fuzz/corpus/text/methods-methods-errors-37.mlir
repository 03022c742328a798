ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.call <@top::@f>() {callee = 1} : () -> ()
      ostrel.return
    }
  }
}
