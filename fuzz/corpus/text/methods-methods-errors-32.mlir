ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.call <@top::@A>() : () -> ()
      ostrel.return
    }
  }
}
