ostrel.design @top {
  ostrel.class sym @A {
    %w, %w.out = ostrel.wire.input [<@w, 0, public>, <@x, 1, public>] : i32
  }
}
