ostrel.design @top {
  %w, %w.out = ostrel.wire.input @w : i32
}
