ostrel.design @top {
  ostrel.class sym @Adder {}
  ostrel.class "display" sym @Named attributes {foo = 1} {
    ostrel.container sym @Inner {}
  }
  ostrel.container sym @Core top_level {}
  ostrel.container "shown" sym @Plain {}
  ostrel.class sym #brell.inner_sym<@Full> {}
  ostrel.class sym @User {
    "test.use"(%adder, %core, %p) : (!ostrel.scoperef<@top::@Adder>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Adder>) -> ()
    %adder = ostrel.instance @adder, <@top::@Adder>
    %core = ostrel.container.instance @core, <@top::@Core> {note = "kept"}
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
    %q = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @core : !ostrel.scoperef<@top::@Core>>]
    "test.region"() ({
      %x = ostrel.instance @x, <@other::@Remote>
    }) : () -> ()
  }
}
ostrel.design @other {
  ostrel.class sym @Remote {}
  ostrel.class sym @Local {
    %a = ostrel.instance @a, <@top::@Adder>
    %top = ostrel.container.instance @top, <@top::@Core>
  }
}
