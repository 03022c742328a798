ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.class sym @Adder {}
  ostrel.class sym @Folds {
    %core = ostrel.container.instance @core, <@top::@Core>
    %p = ostrel.path [#ostrel.step<child, @core : !ostrel.scoperef<@top::@Core>>]
    "test.use"(%p) : (!ostrel.scoperef<@top::@Core>) -> ()
  }
  ostrel.container sym @FoldsInContainer {
    %core2 = ostrel.container.instance @core2, <@top::@Core>
    %p = ostrel.path [#ostrel.step<child, @core2 : !ostrel.scoperef<@top::@Core>>]
    "test.use"(%p) : (!ostrel.scoperef<@top::@Core>) -> ()
  }
  ostrel.class sym @Kept {
    %core3 = ostrel.container.instance @core3, <@top::@Core>
    %adder = ostrel.instance @adder, <@top::@Adder>
    %a = ostrel.path [#ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
    %m = ostrel.path [#ostrel.step<child, @missing : !ostrel.scoperef<@top::@Core>>]
    %t = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @core3 : !ostrel.scoperef<@top::@Core>>]
    %u = "ostrel.path"() <{path = [#ostrel.step<parent : !ostrel.scoperef<@top::@Core>>]}> : () -> !ostrel.scoperef<@top::@Core>
    "test.use"(%a, %m, %t, %u) : (!ostrel.scoperef<@top::@Adder>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Core>) -> ()
    "test.region"() ({
      %n = ostrel.path [#ostrel.step<child, @core3 : !ostrel.scoperef<@top::@Core>>]
      "test.use"(%n) : (!ostrel.scoperef<@top::@Core>) -> ()
    }) : () -> ()
    %dead = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @unused : !ostrel.scoperef<@top::@Core>>]
  }
}
