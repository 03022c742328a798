ostrel.design @top {
  ostrel.class sym @A {
    ostrel.sblock.inline.end
  }
}
