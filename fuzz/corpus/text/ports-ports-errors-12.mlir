ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : i32 {inner_sym = "a"}
  }
}
