ostrel.design @top {
  ostrel.class "adder" sym @Adder {
    ostrel.container "inner" sym @Inner {
    }
  }
  ostrel.class sym @Counter attributes {width = 8 : i32} {
  }
  ostrel.container "core" sym @Core top_level {
  }
  ostrel.container sym @Peripheral {
  }
}
