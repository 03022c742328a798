ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.call #brell.inner_sym<@f>() : () -> ()
      ostrel.return
    }
  }
}
