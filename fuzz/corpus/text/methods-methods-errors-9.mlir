ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() attributes {inner_sym = "f"} {
      ostrel.return
    }
  }
}
