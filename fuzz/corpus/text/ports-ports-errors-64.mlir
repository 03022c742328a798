ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef):
    %v = ostrel.get_var %s, @v : !ostrel.scoperef -> memref<i32>
  }
}
