// RUN: ostrel-opt %s --split-input-file --canonicalize="test-convergence" --allow-unregistered-dialect | FileCheck %s

ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.container sym @Other {
    %y = ostrel.port.output sym @y : i32
  }
  ostrel.class sym @Adder {}

  // CHECK-LABEL: ostrel.class sym @Folds {
  ostrel.class sym @Folds {
    // CHECK: %core = ostrel.container.instance @core, <@top::@Core>
    // CHECK-NOT: ostrel.path
    // CHECK: "test.use"(%core)
    %core = ostrel.container.instance @core, <@top::@Core>
    %p = ostrel.path [#ostrel.step<child, @core : !ostrel.scoperef<@top::@Core>>]
    "test.use"(%p) : (!ostrel.scoperef<@top::@Core>) -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.container sym @Other {
    %y = ostrel.port.output sym @y : i32
  }
  ostrel.class sym @Adder {}

  // CHECK-LABEL: ostrel.container sym @FoldsInContainer {
  ostrel.container sym @FoldsInContainer {
    // CHECK-NOT: ostrel.path
    // CHECK: "test.use"(%core2)
    %core2 = ostrel.container.instance @core2, <@top::@Core>
    %p = ostrel.path [#ostrel.step<child, @core2 : !ostrel.scoperef<@top::@Core>>]
    "test.use"(%p) : (!ostrel.scoperef<@top::@Core>) -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.container sym @Other {
    %y = ostrel.port.output sym @y : i32
  }
  ostrel.class sym @Adder {}

  // CHECK-LABEL: ostrel.class sym @FoldsByType {
  ostrel.class sym @FoldsByType {
    // The instance's result has the path's type, though it names another
    // unit than the instance's target: the users see the same type.
    // CHECK: %core5 = ostrel.container.instance @core5, <@top::@Core> : !ostrel.scoperef<@top::@Other>
    // CHECK-NOT: ostrel.path
    // CHECK: ostrel.get_port %core5, @y
    %core5 = ostrel.container.instance @core5, <@top::@Core> : !ostrel.scoperef<@top::@Other>
    %p = ostrel.path [#ostrel.step<child, @core5 : !ostrel.scoperef<@top::@Other>>]
    %y = ostrel.get_port %p, @y : !ostrel.scoperef<@top::@Other> -> !ostrel.portref<out i32>
    "test.use"(%y) : (!ostrel.portref<out i32>) -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.container sym @Other {
    %y = ostrel.port.output sym @y : i32
  }
  ostrel.class sym @Adder {}

  // CHECK-LABEL: ostrel.class sym @KeptTypes {
  ostrel.class sym @KeptTypes {
    // The step names an instance of another unit, or one whose result is
    // opaque: its result would change the type the port accesses look in,
    // so the paths stay and the output still verifies.
    // CHECK: %[[OTHER:.*]] = ostrel.path [#ostrel.step<child, @core4 : !ostrel.scoperef<@top::@Other>>
    // CHECK: ostrel.get_port %[[OTHER]], @y
    // CHECK: %[[OPAQUE:.*]] = ostrel.path [#ostrel.step<child, @opaque : !ostrel.scoperef<@top::@Other>>
    // CHECK: ostrel.get_port %[[OPAQUE]], @y
    %core4 = ostrel.container.instance @core4, <@top::@Core>
    %p = ostrel.path [#ostrel.step<child, @core4 : !ostrel.scoperef<@top::@Other>>]
    %y = ostrel.get_port %p, @y : !ostrel.scoperef<@top::@Other> -> !ostrel.portref<out i32>
    %opaque = ostrel.container.instance @opaque, <@top::@Other> : !ostrel.scoperef
    %q = ostrel.path [#ostrel.step<child, @opaque : !ostrel.scoperef<@top::@Other>>]
    %y2 = ostrel.get_port %q, @y : !ostrel.scoperef<@top::@Other> -> !ostrel.portref<out i32>
    "test.use"(%y, %y2) : (!ostrel.portref<out i32>, !ostrel.portref<out i32>) -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @Core {}
  ostrel.container sym @Other {
    %y = ostrel.port.output sym @y : i32
  }
  ostrel.class sym @Adder {}

  // CHECK-LABEL: ostrel.class sym @Kept {
  ostrel.class sym @Kept {
    %core3 = ostrel.container.instance @core3, <@top::@Core>
    %adder = ostrel.instance @adder, <@top::@Adder>
    // A class instance is not folded.
    // CHECK: %[[ADDER:.*]] = ostrel.path [#ostrel.step<child, @adder
    %a = ostrel.path [#ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
    // A missing instance.
    // CHECK: %[[MISSING:.*]] = ostrel.path [#ostrel.step<child, @missing
    %m = ostrel.path [#ostrel.step<child, @missing : !ostrel.scoperef<@top::@Core>>]
    // Two steps.
    // CHECK: %[[TWO:.*]] = ostrel.path [#ostrel.step<parent
    %t = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @core3 : !ostrel.scoperef<@top::@Core>>]
    // A parent step.
    // CHECK: %[[PARENT:.*]] = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@top::@Core>> : !ostrel.scoperef<@top::@Core>]
    %u = "ostrel.path"() <{path = [#ostrel.step<parent : !ostrel.scoperef<@top::@Core>>]}> : () -> !ostrel.scoperef<@top::@Core>
    // CHECK: "test.use"(%[[ADDER]], %[[MISSING]], %[[TWO]], %[[PARENT]])
    "test.use"(%a, %m, %t, %u) : (!ostrel.scoperef<@top::@Adder>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Core>) -> ()
    // A path nested in another operation: its parent is no scope.
    // CHECK: "test.region"() ({
    // CHECK-NEXT: ostrel.path [#ostrel.step<child, @core3
    "test.region"() ({
      %n = ostrel.path [#ostrel.step<child, @core3 : !ostrel.scoperef<@top::@Core>>]
      "test.use"(%n) : (!ostrel.scoperef<@top::@Core>) -> ()
    }) : () -> ()
    // An unused path has no effects and goes away.
    // CHECK-NOT: @unused
    %dead = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @unused : !ostrel.scoperef<@top::@Core>>]
  }
}
