ostrel.design @top {
  ostrel.class "adder" sym @Adder {}
  ostrel.container sym @Regs {}
  ostrel.class sym @Stage {
    %lo = ostrel.instance @lo, <@top::@Adder>
    %hi = ostrel.instance @hi, <@top::@Adder>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    %p = ostrel.path [#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
  }
  ostrel.container "core" sym @Core top_level {
    %stage = ostrel.instance @stage, <@top::@Stage>
  }
}
