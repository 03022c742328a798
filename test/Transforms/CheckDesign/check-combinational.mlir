// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect --verify-diagnostics --ostrel-check -o /dev/null

// A port written from its own value, through an operation: the cycle closes
// in the unit.

ostrel.design @d {
  ostrel.class sym @Acc {
    %a = ostrel.port.input sym @a : i32
    %b = ostrel.port.output sym @b : i32
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %b.val = ostrel.port.read %b : !ostrel.portref<out i32>
    %sum = arith.addi %a.val, %b.val : i32
    // expected-error @below {{combinational cycle: @b -> @b}}
    // expected-note @below {{on the cycle}}
    ostrel.port.write %b, %sum : !ostrel.portref<out i32>
  }
}

// -----

// Through an instance and a wire: the child joins its input to its output,
// the holder closes the loop; one report per cycle with a note at each
// write on it, none in the child.

ostrel.design @d {
  ostrel.class sym @Pass {
    %i = ostrel.port.input sym @i : i32
    %o = ostrel.port.output sym @o : i32
    %i.val = ostrel.port.read %i : !ostrel.portref<in i32>
    ostrel.port.write %o, %i.val : !ostrel.portref<out i32>
  }
  ostrel.class sym @Top {
    %p = ostrel.instance @p, <@d::@Pass>
    %p.o = ostrel.get_port %p, @o : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<out i32>
    %p.i = ostrel.get_port %p, @i : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<in i32>
    %v = ostrel.port.read %p.o : !ostrel.portref<out i32>
    %w, %w.out = ostrel.wire.input @w : i32
    // expected-error @below {{combinational cycle: @w -> @p.i -> @p.o -> @w}}
    // expected-note @below {{on the cycle}}
    ostrel.port.write %w, %v : !ostrel.portref<in i32>
    // expected-note @below {{on the cycle}}
    ostrel.port.write %p.i, %w.out : !ostrel.portref<in i32>
  }
}

// -----

// Across two levels through paths: the cycle closes in @Top, named from
// there; @Stage's own connection between its children is on it.

ostrel.design @d {
  ostrel.class sym @Pass {
    %i = ostrel.port.input sym @i : i32
    %o = ostrel.port.output sym @o : i32
    %i.val = ostrel.port.read %i : !ostrel.portref<in i32>
    ostrel.port.write %o, %i.val : !ostrel.portref<out i32>
  }
  ostrel.class sym @Stage {
    %x = ostrel.instance @x, <@d::@Pass>
    %y = ostrel.instance @y, <@d::@Pass>
    %x.o = ostrel.get_port %x, @o : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<out i32>
    %y.i = ostrel.get_port %y, @i : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<in i32>
    %v = ostrel.port.read %x.o : !ostrel.portref<out i32>
    ostrel.port.write %y.i, %v : !ostrel.portref<in i32>
  }
  ostrel.container sym @Top top_level {
    %s = ostrel.instance @s, <@d::@Stage>
    %sy = ostrel.path [#ostrel.step<child, @s : !ostrel.scoperef<@d::@Stage>>,
                       #ostrel.step<child, @y : !ostrel.scoperef<@d::@Pass>>]
    %sx = ostrel.path [#ostrel.step<child, @s : !ostrel.scoperef<@d::@Stage>>,
                       #ostrel.step<child, @x : !ostrel.scoperef<@d::@Pass>>]
    %sy.o = ostrel.get_port %sy, @o : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<out i32>
    %sx.i = ostrel.get_port %sx, @i : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<in i32>
    %v = ostrel.port.read %sy.o : !ostrel.portref<out i32>
    // expected-error @below {{combinational cycle: @s.x.i -> @s.y.o -> @s.x.i}}
    // expected-note @below {{on the cycle}}
    ostrel.port.write %sx.i, %v : !ostrel.portref<in i32>
  }
}

// -----

// Through a parent step: the child reads its sibling's output and drives
// the sibling's input; the cycle closes in the child.

ostrel.design @d {
  ostrel.class sym @Pass {
    %i = ostrel.port.input sym @i : i32
    %o = ostrel.port.output sym @o : i32
    %i.val = ostrel.port.read %i : !ostrel.portref<in i32>
    ostrel.port.write %o, %i.val : !ostrel.portref<out i32>
  }
  ostrel.class sym @Loop {
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                       #ostrel.step<child, @p : !ostrel.scoperef<@d::@Pass>>]
    %o = ostrel.get_port %up, @o : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<out i32>
    %i = ostrel.get_port %up, @i : !ostrel.scoperef<@d::@Pass> -> !ostrel.portref<in i32>
    %v = ostrel.port.read %o : !ostrel.portref<out i32>
    ostrel.port.write %i, %v : !ostrel.portref<in i32>
  }
  ostrel.container sym @Top top_level {
    // expected-error @below {{combinational cycle: @p.o -> @p.i -> @p.o}}
    %p = ostrel.instance @p, <@d::@Pass>
    %l = ostrel.instance @l, <@d::@Loop>
  }
}

// -----

// A write that is procedural (in a nested region) adds no edge; a graph
// region's operation that uses its own result is a cycle of its own.

ostrel.design @d {
  ostrel.class sym @Unit {
    %one = arith.constant 1 : i32
    %o = ostrel.port.output sym @o : i32
    %o.val = ostrel.port.read %o : !ostrel.portref<out i32>
    "test.region"() ({
      ostrel.port.write %o, %o.val : !ostrel.portref<out i32>
    }) : () -> ()
    // expected-error @below {{combinational cycle: 'arith.addi' -> 'arith.addi'}}
    %self = arith.addi %self, %one : i32
  }
}
