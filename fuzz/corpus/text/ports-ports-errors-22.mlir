ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input "a" @a : i32
  }
}
