ostrel.design @top {
  ostrel.method.df @f() {
    ostrel.return
  }
}
