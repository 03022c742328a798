ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() {
      %0:4 = ostrel.pipeline.header
    }
  }
}
