ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.output sym @a : i32 {type = 5}
  }
}
