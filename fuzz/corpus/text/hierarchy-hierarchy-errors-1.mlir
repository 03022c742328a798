ostrel.design @top {
  ostrel.container sym @C {
    ostrel.container sym @D {}
  }
}
