// An example design: an adder class instantiated by a pipeline stage and a
// top-level core container that places the stage.
ostrel.design @top {
  ostrel.class "adder" sym @Adder {
  }

  ostrel.container sym @Regs {
  }

  ostrel.class "stage" sym @Stage {
    %adder = ostrel.instance @adder, <@top::@Adder>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    // A one-step path into a container instance is that instance.
    %p = ostrel.path [#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
  }

  ostrel.container "core" sym @Core top_level {
    %stage = ostrel.instance @stage, <@top::@Stage>
    %s = ostrel.path [#ostrel.step<child, @stage : !ostrel.scoperef<@top::@Stage>>,
                      #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
  }
}
