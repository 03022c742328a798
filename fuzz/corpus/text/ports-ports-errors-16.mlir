ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym [<@a, 0, public>, <@b, 1, public>] : i32
  }
}
