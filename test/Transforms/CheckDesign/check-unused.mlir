// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --verify-diagnostics --ostrel-check -o /dev/null
// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --ostrel-remove-unused | FileCheck %s --check-prefix=REMOVED
// Both passes run on the module, which names them in a pipeline directly.
// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --verify-diagnostics --pass-pipeline='builtin.module(ostrel-check)' -o /dev/null
// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --pass-pipeline='builtin.module(ostrel-remove-unused)' | FileCheck %s --check-prefix=REMOVED

// A unit is used when a top-level container reaches it: by an instance, a
// call target (the method's class), a scope-reference type in a method's
// function type or a block argument, a path-step type, or an inner
// reference in an attribute of any operation, nested attributes included.
// A reference held in an unused unit uses nothing.

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %mid = ostrel.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@ByPath>>]
    "test.op"() {refs = [{nested = #brell.inner_ref<@d::@ByAttr>}]} : () -> ()
  }
  ostrel.class sym @Mid {
    ostrel.method @run(%s: !ostrel.scoperef<@d::@BySignature>) -> () {
      ostrel.call <@d::@helper>() : () -> ()
      ostrel.return
    }
    "test.region"() ({
    ^bb0(%arg: !ostrel.scoperef<@d::@ByArgument>):
    }) : () -> ()
  }
  ostrel.class sym @ByCall {
    ostrel.method @helper() -> () {
      ostrel.return
    }
  }
  ostrel.class sym @BySignature {}
  ostrel.class sym @ByArgument {}
  ostrel.class sym @ByPath {
    %top = ostrel.container.instance @top, <@d::@Top>
  }
  ostrel.class sym @ByAttr {}
  // expected-warning @below {{@Dead is not used by any top-level container}}
  ostrel.class sym @Dead {
    %leaf = ostrel.instance @leaf, <@d::@DeadLeaf>
  }
  // expected-warning @below {{@DeadLeaf is not used by any top-level container}}
  ostrel.class sym @DeadLeaf {}
}

// -----

// A container nested in a used class is used only when something names it
// or something in it; references held inside it count as held in the class.

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %c = ostrel.instance @c, <@d::@C>
  }
  ostrel.class sym @C {
    ostrel.container sym @Named {}
    ostrel.container sym @ByPort {
      %in = ostrel.port.input sym @in : i1
    }
    // expected-warning @below {{@Idle is not used by any top-level container}}
    ostrel.container sym @Idle {
      %x = ostrel.instance @x, <@d::@FromIdle>
    }
    %named = ostrel.container.instance @named, <@d::@Named>
    "test.op"() {port = #brell.inner_ref<@d::@in>} : () -> ()
  }
  ostrel.class sym @FromIdle {}
}

// -----

// Without a top-level container there is nothing to be used by.

ostrel.design @d {
  ostrel.class sym @A {}
  ostrel.container sym @B {}
}

// -----

// Instances in the design's body, outside every unit, use their targets as
// a top-level container does; ostrel-remove-unused keeps them too.

// REMOVED-LABEL: ostrel.design @body {
// REMOVED:         ostrel.class sym @A {
// REMOVED-NOT:     @Dead
// REMOVED:         %a = ostrel.instance @a, <@body::@A>
ostrel.design @body {
  ostrel.container sym @Top top_level {}
  ostrel.class sym @A {}
  %a = ostrel.instance @a, <@body::@A>
  // expected-warning @below {{@Dead is not used by any top-level container}}
  ostrel.class sym @Dead {}
}

// -----

// Units are judged across every design of the module. @lib has no
// top-level container of its own: its @Adder is used from @app's, and what
// @Adder instantiates back in @app is used through it. @Spare, which no
// design uses, is reported and removed, as is @Unreached in @app.

// REMOVED-LABEL: ostrel.design @lib {
// REMOVED:         ostrel.class sym @Adder {
// REMOVED-NOT:     @Spare
// REMOVED-LABEL: ostrel.design @app {
// REMOVED:         ostrel.container sym @Top top_level {
// REMOVED:         ostrel.class sym @Helper {
// REMOVED-NOT:     @Unreached
ostrel.design @lib {
  ostrel.class sym @Adder {
    %h = ostrel.instance @h, <@app::@Helper>
  }
  // expected-warning @below {{@Spare is not used by any top-level container}}
  ostrel.class sym @Spare {}
}
ostrel.design @app {
  ostrel.container sym @Top top_level {
    %a = ostrel.instance @a, <@lib::@Adder>
  }
  ostrel.class sym @Helper {}
  // expected-warning @below {{@Unreached is not used by any top-level container}}
  ostrel.class sym @Unreached {}
}

// -----

// A class used only from a function beside the design, and a class holding
// a top-level container, are used; both stay, the container with its class.
// REMOVED-LABEL: ostrel.design @beside {
// REMOVED:         ostrel.class sym @FromFunc {
// REMOVED:         ostrel.class sym @Holder {
// REMOVED-NEXT:      ostrel.container sym @NestedTop top_level {
// REMOVED-NOT:     @Unused
// REMOVED:       func.func @f()
ostrel.design @beside {
  ostrel.class sym @FromFunc {}
  ostrel.class sym @Holder {
    ostrel.container sym @NestedTop top_level {}
  }
  // expected-warning @below {{@Unused is not used by any top-level container}}
  ostrel.class sym @Unused {}
}
func.func @f() {
  %u = ostrel.instance @u, <@beside::@FromFunc>
  return
}

// -----

// A design in a module of its own inside another design's body: its units
// are judged with the outer design's (found by fuzzing: the check looked for
// a graph of the inner design and crashed).
// REMOVED-LABEL: ostrel.design @outer {
// REMOVED:         ostrel.container sym @Top top_level {
// REMOVED:         builtin.module {
// REMOVED-NEXT:      ostrel.design @inner {
// REMOVED-NEXT:      }
ostrel.design @outer {
  ostrel.container sym @Top top_level {}
  builtin.module {
    ostrel.design @inner {
      // expected-warning @below {{@Lone is not used by any top-level container}}
      ostrel.class sym @Lone {}
    }
  }
}

// -----

// A design nested in a unit has a namespace of its own: the same names
// there are other units, and neither design's use hides the other's (found
// by fuzzing: the removal erased the outer @B and left its instance
// dangling, and erased a unit nested in another unit it erased).
// REMOVED-LABEL: ostrel.design @top {
// REMOVED-NEXT:    ostrel.class sym @B {
// REMOVED-NEXT:      builtin.module {
// REMOVED-NEXT:        ostrel.design @top {
// REMOVED-NEXT:          ostrel.class sym @B {
// REMOVED-NEXT:          }
// REMOVED-NEXT:          ostrel.container sym @Top top_level {
// REMOVED:             ostrel.container sym @Top top_level {
// REMOVED-NEXT:      %b = ostrel.instance @b, <@top::@B>
ostrel.design @top {
  ostrel.class sym @B {
    builtin.module {
      ostrel.design @top {
        ostrel.class sym @B {}
        ostrel.container sym @Top top_level {
          %b = ostrel.instance @b, <@top::@B>
        }
        // expected-warning @below {{@Spare is not used by any top-level container}}
        ostrel.class sym @Spare {
          builtin.module {
            ostrel.design @deeper {
              // expected-warning @below {{@Lost is not used by any top-level container}}
              ostrel.class sym @Lost {}
            }
          }
        }
      }
    }
  }
  ostrel.container sym @Top top_level {
    %b = ostrel.instance @b, <@top::@B>
  }
}
