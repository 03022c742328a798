ostrel.design @top {
  ostrel.class sym @A {
    %w, %w.out = ostrel.wire.input @w : i32 {inner_sym = 1}
  }
}
