ostrel.design @top {
  ostrel.container "core" sym @Core top_level {
  }
  ostrel.class "a" sym @A {
  }
}
