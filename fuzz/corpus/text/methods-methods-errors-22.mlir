ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f(%b: i1) {
      ostrel.return %b : i1
    }
  }
}
