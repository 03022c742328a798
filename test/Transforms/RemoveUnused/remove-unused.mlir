// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --ostrel-remove-unused | FileCheck %s

// The units ostrel-check reports as unused go, all at once; a class whose
// method a used unit calls and one only named by a scope-reference type in
// a used unit stay. @Idle goes, but @FromIdle, named from inside @Idle
// while it stood in the used @C, stays: one run judges the design as it
// was. The output verifies: nothing left refers to what went.

// CHECK-LABEL: ostrel.design @d {
// CHECK-NEXT:    ostrel.container sym @Top top_level {
// CHECK:         ostrel.class sym @Mid {
// CHECK:         ostrel.class sym @ByCall {
// CHECK:         ostrel.class sym @ByType {
// CHECK-NEXT:    }
// CHECK-NEXT:    ostrel.class sym @C {
// CHECK-NEXT:      ostrel.container sym @Named {
// CHECK-NEXT:      }
// CHECK-NEXT:      %named = ostrel.container.instance @named, <@d::@Named>
// CHECK-NEXT:    }
// CHECK-NEXT:    ostrel.class sym @FromIdle {
// CHECK-NEXT:    }
// CHECK-NEXT:  }
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %mid = ostrel.instance @mid, <@d::@Mid>
    %c = ostrel.instance @c, <@d::@C>
  }
  ostrel.class sym @Mid {
    ostrel.method @run(%s: !ostrel.scoperef<@d::@ByType>) -> () {
      ostrel.call <@d::@helper>() : () -> ()
      ostrel.return
    }
  }
  ostrel.class sym @ByCall {
    ostrel.method @helper() -> () {
      ostrel.return
    }
  }
  ostrel.class sym @ByType {}
  ostrel.class sym @Dead {
    %leaf = ostrel.instance @leaf, <@d::@DeadLeaf>
    %back = ostrel.instance @back, <@d::@Mid>
  }
  ostrel.class sym @DeadLeaf {}
  ostrel.class sym @C {
    ostrel.container sym @Named {}
    ostrel.container sym @Idle {
      %x = ostrel.instance @x, <@d::@FromIdle>
    }
    %named = ostrel.container.instance @named, <@d::@Named>
  }
  ostrel.class sym @FromIdle {}
  // A unit nested in an unused unit goes with it.
  ostrel.class sym @DeadOuter {
    ostrel.container sym @DeadInner {}
    %i = ostrel.container.instance @i, <@d::@DeadInner>
  }
}

// -----

// Without a top-level container, nothing is removed.

// CHECK-LABEL: ostrel.design @d {
// CHECK-NEXT:    ostrel.class sym @A {
// CHECK-NEXT:    }
// CHECK-NEXT:    ostrel.container sym @B {
// CHECK-NEXT:    }
// CHECK-NEXT:  }
ostrel.design @d {
  ostrel.class sym @A {}
  ostrel.container sym @B {}
}

// -----

// A unit used only from a function beside the design stays, and so does a
// class holding a top-level container (the container with it); the output
// verifies.
// CHECK-LABEL: ostrel.design @beside {
// CHECK-NEXT:    ostrel.container sym @Top top_level {
// CHECK-NEXT:    }
// CHECK-NEXT:    ostrel.class sym @FromFunc {
// CHECK-NEXT:    }
// CHECK-NEXT:    ostrel.class sym @Holder {
// CHECK-NEXT:      ostrel.container sym @NestedTop top_level {
// CHECK-NEXT:      }
// CHECK-NEXT:    }
// CHECK-NEXT:  }
// CHECK-NEXT:  func.func @f() {
// CHECK-NEXT:    %u = ostrel.instance @u, <@beside::@FromFunc>
ostrel.design @beside {
  ostrel.container sym @Top top_level {
  }
  ostrel.class sym @FromFunc {
  }
  ostrel.class sym @Holder {
    ostrel.container sym @NestedTop top_level {
    }
  }
  ostrel.class sym @Unused {
  }
}
func.func @f() {
  %u = ostrel.instance @u, <@beside::@FromFunc>
  return
}
