ostrel.design @top {
  ostrel.container sym @A attributes {isTopLevel = 1} {}
}
