ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() {}
  }
}
