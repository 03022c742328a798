ostrel.design @top {
  ostrel.class sym @"A\FF" {
    %p = ostrel.port.input sym @"p\FE" : i32
  }
}
