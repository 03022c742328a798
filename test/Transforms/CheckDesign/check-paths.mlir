// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --ostrel-check -o /dev/null

// Child steps: the current unit must hold an instance of the step's name
// (a port of that name is not one), of the unit the step's type names. The
// first finding per path only: the last path would fail at both steps.

ostrel.design @d {
  ostrel.class sym @Leaf {}
  ostrel.class sym @Other {}
  ostrel.class sym @Mid {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %x = ostrel.port.input sym @x : i1
  }
  ostrel.class sym @Top {
    // expected-warning @below {{input port @x of instance @mid is never driven}}
    %mid = ostrel.instance @mid, <@d::@Mid>
    %ok = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                       #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{path step #1: @x is not an instance in @Mid}}
    %port = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                         #ostrel.step<child, @x : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{path step #0: @leaf is not an instance in @Top}}
    %far = ostrel.path [#ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{path step #0: @mid is an instance of @Mid, not of @Other}}
    %wrong = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Other>>,
                          #ostrel.step<child, @nothing : !ostrel.scoperef<@d::@Leaf>>]
  }
}

// -----

// Parent steps: the unit the step names must hold an instance of the
// current unit. A path in a method starts at the method's class.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                       #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{path step #0: @Stranger holds no instance of @Leaf}}
    %bad = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Stranger>>]
    // expected-error @below {{path step #1: @Leaf holds no instance of @Top}}
    %twice = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                          #ostrel.step<parent : !ostrel.scoperef<@d::@Leaf>>]
    ostrel.method @m() -> () {
      // expected-error @below {{path step #0: @Stranger holds no instance of @Leaf}}
      %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Stranger>>]
      ostrel.return
    }
  }
  ostrel.class sym @Stranger {}
  ostrel.class sym @Top {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
  }
}

// -----

// An opaque step makes the current unit unknown, and steps from an unknown
// unit are not checked; the step after it names a unit again.

ostrel.design @d {
  ostrel.class sym @Leaf {}
  ostrel.class sym @Top {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %a = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>,
                      #ostrel.step<child, @anything : !ostrel.scoperef<@d::@Top>>]
    %b = ostrel.path [#ostrel.step<child, @leaf : !ostrel.scoperef>,
                      #ostrel.step<child, @anything : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{path step #2: @leaf is not an instance in @Leaf}}
    %c = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>,
                      #ostrel.step<child, @x : !ostrel.scoperef<@d::@Leaf>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
  }
}

// -----

// A parent step from a unit placed nowhere, such as a top-level container,
// has no parent to step to.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %o = ostrel.port.output sym @o : i8
    %c = arith.constant 0 : i8
    ostrel.port.write %o, %c : !ostrel.portref<out i8>
  }
  ostrel.container sym @Top top_level {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    // expected-error @below {{path step #0: @Top has no placement, so it has no parent}}
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>,
                       #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %up.o = ostrel.get_port %up, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i8>
    %v = ostrel.port.read %up.o : !ostrel.portref<out i8>
  }
}

// -----

// A path through an instance of another design's unit follows that
// design's hierarchy: it is no finding.

ostrel.design @lib {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i8
  }
  ostrel.class sym @M {
    %leaf = ostrel.instance @leaf, <@lib::@Leaf>
  }
}
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %c = arith.constant 0 : i8
    %m = ostrel.instance @m, <@lib::@M>
    %p = ostrel.path [#ostrel.step<child, @m : !ostrel.scoperef<@lib::@M>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@lib::@Leaf>>]
    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@lib::@Leaf> -> !ostrel.portref<in i8>
    ostrel.port.write %p.a, %c : !ostrel.portref<in i8>
  }
}
