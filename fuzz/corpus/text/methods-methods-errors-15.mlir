ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f(%c: i1) {
      "test.br"()[^bb1] : () -> ()
    ^bb1:
      ostrel.return
    }
  }
}
