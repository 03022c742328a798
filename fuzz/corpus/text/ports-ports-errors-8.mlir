ostrel.design @top {
  %a = ostrel.port.input sym @a : i32
}
