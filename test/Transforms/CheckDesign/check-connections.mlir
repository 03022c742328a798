// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --verify-diagnostics --ostrel-check -o /dev/null

// An input of an instance is driven by a write through the instance, through
// a path from further up, or through a path of a parent step from below; a
// write through a method's scope reference may reach any instance. @b of
// @leaf2 is written by none.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i32
    %b = ostrel.port.input sym @b : i32
  }
  ostrel.class sym @Mid {
    %c = arith.constant 0 : i32
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    // expected-warning @below {{input port @b of instance @leaf2 is never driven}}
    %leaf2 = ostrel.instance @leaf2, <@d::@Leaf>
    %leaf.a = ostrel.get_port %leaf, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    ostrel.port.write %leaf.a, %c : !ostrel.portref<in i32>
    %sib = ostrel.instance @sib, <@d::@Sibling>
  }
  ostrel.class sym @Sibling {
    %c = arith.constant 0 : i32
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Mid>>,
                       #ostrel.step<child, @leaf2 : !ostrel.scoperef<@d::@Leaf>>]
    %up.a = ostrel.get_port %up, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    ostrel.port.write %up.a, %c : !ostrel.portref<in i32>
  }
  ostrel.container sym @Top top_level {
    %c = arith.constant 0 : i32
    %mid = ostrel.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p.b = ostrel.get_port %p, @b : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    ostrel.port.write %p.b, %c : !ostrel.portref<in i32>
  }
}

// -----

// A write through a scope reference that names no instance counts for
// every instance of the unit.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i32
  }
  ostrel.class sym @Top {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    ostrel.method @m(%s: !ostrel.scoperef<@d::@Leaf>, %x: i32) -> () {
      %r = ostrel.get_port %s, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
      ostrel.port.write %r, %x : !ostrel.portref<in i32>
      ostrel.return
    }
  }
}

// -----

// An output of an instance written from the unit holding it, or from further
// up through a path, is driven from outside; writing it twice is two such
// findings and no count of drivers.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %o = ostrel.port.output sym @o : i32
  }
  ostrel.class sym @Mid {
    %c = arith.constant 0 : i32
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %r = ostrel.get_port %leaf, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    // expected-error @below {{output port @o of instance @leaf is driven from outside it}}
    ostrel.port.write %r, %c : !ostrel.portref<out i32>
    // expected-error @below {{output port @o of instance @leaf is driven from outside it}}
    ostrel.port.write %r, %c : !ostrel.portref<out i32>
  }
  ostrel.class sym @Top {
    %c = arith.constant 0 : i32
    %mid = ostrel.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p.o = ostrel.get_port %p, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    // expected-error @below {{output port @o of instance @leaf is driven from outside it}}
    ostrel.port.write %p.o, %c : !ostrel.portref<out i32>
  }
}

// -----

// An input wire that nothing writes; one written, even from a nested
// region, and an output wire, which its operand drives, are fine.

ostrel.design @d {
  ostrel.class sym @Unit {
    %c = arith.constant 0 : i32
    // expected-warning @below {{wire @idle is never driven}}
    %idle, %idle.out = ostrel.wire.input @idle : i32
    %w, %w.out = ostrel.wire.input @w : i32
    "test.region"() ({
      ostrel.port.write %w, %c : !ostrel.portref<in i32>
    }) : () -> ()
    %o = ostrel.wire.output @o, %c : i32
  }
}
