// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --verify-diagnostics --ostrel-check -o /dev/null

// Structural writes (directly in a class or container body) of one output
// port, one input wire or one port of an instance: more than one is an
// error with a note at each. The two get_port operations of @i reach the
// same port; @j's port is another instance's.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %in = ostrel.port.input sym @in : i32
    %other = ostrel.port.input sym @other : i32
  }
  ostrel.container sym @Unit {
    %c = arith.constant 0 : i32
    // expected-error @below {{output port @o has 2 drivers}}
    %o = ostrel.port.output sym @o : i32
    // expected-note @below {{driven here}}
    ostrel.port.write %o, %c : !ostrel.portref<out i32>
    // expected-note @below {{driven here}}
    ostrel.port.write %o, %c : !ostrel.portref<out i32>
    // expected-error @below {{wire @w has 3 drivers}}
    %w, %w.out = ostrel.wire.input @w : i32
    // expected-note @below {{driven here}}
    ostrel.port.write %w, %c : !ostrel.portref<in i32>
    // expected-note @below {{driven here}}
    ostrel.port.write %w, %c : !ostrel.portref<in i32>
    // expected-note @below {{driven here}}
    ostrel.port.write %w, %c : !ostrel.portref<in i32>
    // expected-error @below {{input port @in of instance @i has 2 drivers}}
    %i = ostrel.instance @i, <@d::@Leaf>
    // expected-warning @below {{input port @other of instance @j is never driven}}
    %j = ostrel.instance @j, <@d::@Leaf>
    %i.in.ref = ostrel.get_port %i, @in : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    %i.in.ref_0 = ostrel.get_port %i, @in : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    %i.other.ref = ostrel.get_port %i, @other : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    %j.in.ref = ostrel.get_port %j, @in : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    // expected-note @below {{driven here}}
    ostrel.port.write %i.in.ref, %c : !ostrel.portref<in i32>
    // expected-note @below {{driven here}}
    ostrel.port.write %i.in.ref_0, %c : !ostrel.portref<in i32>
    ostrel.port.write %i.other.ref, %c : !ostrel.portref<in i32>
    ostrel.port.write %j.in.ref, %c : !ostrel.portref<in i32>
  }
}

// -----

// Writes in methods, static blocks and other nested regions are procedural:
// they add no driver, and one structural write each is fine.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %in = ostrel.port.input sym @in : i32
  }
  ostrel.class sym @Unit {
    %c = arith.constant 0 : i32
    %o = ostrel.port.output sym @o : i32
    ostrel.port.write %o, %c : !ostrel.portref<out i32>
    %i = ostrel.instance @i, <@d::@Leaf>
    %i.in.ref = ostrel.get_port %i, @in : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    ostrel.port.write %i.in.ref, %c : !ostrel.portref<in i32>
    %w, %w.out = ostrel.wire.input @w : i32
    ostrel.port.write %w, %c : !ostrel.portref<in i32>
    "test.region"() ({
      ostrel.port.write %o, %c : !ostrel.portref<out i32>
      ostrel.port.write %i.in.ref, %c : !ostrel.portref<in i32>
      ostrel.port.write %w, %c : !ostrel.portref<in i32>
    }) : () -> ()
    ostrel.method @m(%s: !ostrel.scoperef<@d::@Unit>, %x: i32) -> () {
      %o.ref = ostrel.get_port %s, @o : !ostrel.scoperef<@d::@Unit> -> !ostrel.portref<out i32>
      ostrel.port.write %o.ref, %x : !ostrel.portref<out i32>
      %r = ostrel.sblock(%v : i32 = %x) -> i32 {
        ostrel.port.write %o.ref, %v : !ostrel.portref<out i32>
        ostrel.sblock.return %v : i32
      }
      ostrel.return
    }
  }
}

// -----

// An input port written from inside its own scope through its own
// reference is an error on the write (its placement drives it too); from a
// nested region it is not structural.

ostrel.design @d {
  ostrel.container sym @Unit {
    %c = arith.constant 0 : i32
    %in = ostrel.port.input sym @in : i32
    // expected-error @below {{input port @in is driven from inside its own scope}}
    ostrel.port.write %in, %c : !ostrel.portref<in i32>
    "test.region"() ({
      ostrel.port.write %in, %c : !ostrel.portref<in i32>
    }) : () -> ()
  }
}

// -----

// An output port is driven by any write: through its own reference at any
// depth of its scope, through get_port on an instance, on a method's scope
// reference or on a path ending at its unit. @idle and @idle2 are written
// by none.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %own = ostrel.port.output sym @own : i32
    %viaInstance = ostrel.port.output sym @viaInstance : i32
    %viaMethod = ostrel.port.output sym @viaMethod : i32
    %viaPath = ostrel.port.output sym @viaPath : i32
    // expected-warning @below {{output port @idle is never driven}}
    %idle = ostrel.port.output sym @idle : i32
    %c = arith.constant 0 : i32
    "test.region"() ({
      ostrel.port.write %own, %c : !ostrel.portref<out i32>
    }) : () -> ()
    ostrel.method @m(%s: !ostrel.scoperef<@d::@Leaf>, %x: i32) -> () {
      %r = ostrel.get_port %s, @viaMethod : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
      ostrel.port.write %r, %x : !ostrel.portref<out i32>
      ostrel.return
    }
  }
  ostrel.class sym @Other {
    // expected-warning @below {{output port @idle2 is never driven}}
    %idle2 = ostrel.port.output sym @idle2 : i32
  }
  ostrel.class sym @Top {
    %c = arith.constant 0 : i32
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %r = ostrel.get_port %leaf, @viaInstance : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    // expected-error @below {{output port @viaInstance of instance @leaf is driven from outside it}}
    ostrel.port.write %r, %c : !ostrel.portref<out i32>
    %p = ostrel.path [#ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %q = ostrel.get_port %p, @viaPath : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    // expected-error @below {{output port @viaPath of instance @leaf is driven from outside it}}
    ostrel.port.write %q, %c : !ostrel.portref<out i32>
  }
}

// -----

// An output wire is driven by its operand: a write to it is a second
// driver.

ostrel.design @d {
  ostrel.container sym @Unit {
    %a = arith.constant 0 : i8
    %b = arith.constant 1 : i8
    // expected-error @below {{wire @w has 2 drivers}}
    // expected-note @below {{driven here}}
    %w = ostrel.wire.output @w, %a : i8
    // expected-note @below {{driven here}}
    ostrel.port.write %w, %b : !ostrel.portref<out i8>
  }
}

// -----

// An input written through its instance in @M and again from @Top through
// a path of child steps has two drivers where they meet, in @M; so has one
// written twice through the same path, in @Top.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i8
  }
  ostrel.class sym @M {
    %x = arith.constant 0 : i8
    // expected-error @below {{input port @a of instance @leaf has 2 drivers}}
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %leaf.a = ostrel.get_port %leaf, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
    // expected-note @below {{driven here}}
    ostrel.port.write %leaf.a, %x : !ostrel.portref<in i8>
  }
  ostrel.container sym @Top top_level {
    %y = arith.constant 1 : i8
    %m = ostrel.instance @m, <@d::@M>
    %p = ostrel.path [#ostrel.step<child, @m : !ostrel.scoperef<@d::@M>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    // expected-error @below {{port @m.leaf.a has 2 drivers}}
    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
    // expected-note @below {{driven here, through a path}}
    // expected-note @below {{driven here}}
    ostrel.port.write %p.a, %y : !ostrel.portref<in i8>
    // expected-note @below {{driven here, through a path}}
    // expected-note @below {{driven here}}
    ostrel.port.write %p.a, %y : !ostrel.portref<in i8>
  }
}

// -----

// A unit placed twice that writes a port of its holder through a parent
// step drives it once per placement.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i8
  }
  ostrel.class sym @Child {
    %x = arith.constant 0 : i8
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                       #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %up.a = ostrel.get_port %up, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
    // expected-note @below {{driven here, through placement @c1}}
    // expected-note @below {{driven here, through placement @c2}}
    ostrel.port.write %up.a, %x : !ostrel.portref<in i8>
  }
  ostrel.container sym @Top top_level {
    // expected-error @below {{input port @a of instance @leaf has 2 drivers}}
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %c1 = ostrel.instance @c1, <@d::@Child>
    %c2 = ostrel.instance @c2, <@d::@Child>
  }
}
