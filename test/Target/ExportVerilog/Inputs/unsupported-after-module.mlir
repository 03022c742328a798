ostrel.design @d {
  ostrel.container sym @Good {
    %a = ostrel.port.input sym @a : i1
  }
  ostrel.class sym @Bad {
    %g = ostrel.container.instance @g, <@d::@Good>
    %clock, %reset, %go, %stall = ostrel.pipeline.header
  }
}
