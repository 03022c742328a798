ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : !ostrel.scoperef
  }
}
