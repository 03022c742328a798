ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.call <@elsewhere::@f>() : () -> ()
      ostrel.return
    }
  }
}
