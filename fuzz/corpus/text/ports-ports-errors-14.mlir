ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : i32 {name = 5}
  }
}
