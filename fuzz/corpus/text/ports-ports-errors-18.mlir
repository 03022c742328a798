ostrel.design @top {
  ostrel.container sym @A {
    %a = ostrel.port.output sym @a : !ostrel.scoperef<@top::@A>
  }
}
