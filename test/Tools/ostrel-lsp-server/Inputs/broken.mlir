ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a :
    %p = ostrel.get_port %a, @"unterminated
    ostrel.path [#ostrel.step<child, @
