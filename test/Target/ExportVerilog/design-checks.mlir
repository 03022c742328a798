// RUN: ostrel-translate --export-verilog --split-input-file --verify-diagnostics %s
// RUN: ostrel-translate --export-verilog %S/Inputs/warnings-only.mlir 2>%t.err | FileCheck %S/Inputs/warnings-only.mlir
// RUN: count 0 < %t.err

// The export runs exactly the design checks whose findings are errors, over
// the whole module, and stops at any finding of theirs with its message,
// also where no root reaches. One case per check:
//
//   instantiation-cycles         a unit no root reaches places itself
//   path-steps                   a step names an instance of another unit
//   call-signatures              a call in a unit no root reaches
//   multiple-drivers             an input driven through its instance and
//                                through a path; an output wire's operand
//                                written again
//   outputs-driven-from-outside  a parent writes a child's output
//   combinational-cycles         a wire that drives itself
//
// The checks that only warn are not run: Inputs/warnings-only.mlir, which
// has a finding of each, exports without a diagnostic.

ostrel.design @d {
  ostrel.container sym @Top top_level {}
  ostrel.class sym @Loop {
    // expected-error @+1 {{instantiation cycle: @Loop -> @Loop}}
    %again = ostrel.instance @again, <@d::@Loop>
  }
}

// -----

ostrel.design @d {
  ostrel.class sym @Adder {}
  ostrel.class sym @Other {
    %x = ostrel.port.input sym @x : i1
  }
  ostrel.container sym @Top top_level {
    %adder = ostrel.instance @adder, <@d::@Adder>
    // expected-error @+1 {{path step #0: @adder is an instance of @Adder, not of @Other}}
    %p = ostrel.path [#ostrel.step<child, @adder : !ostrel.scoperef<@d::@Other>>]
    %x = ostrel.get_port %p, @x : !ostrel.scoperef<@d::@Other> -> !ostrel.portref<in i1>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {}
  ostrel.class sym @Unreached {
    ostrel.method @scale(%x: i32, %k: i32) -> i32 {
      ostrel.return %x : i32
    }
    ostrel.method @run(%a: i32) -> () {
      // expected-error @+1 {{call to @scale passes 1 operands, but the method takes 2}}
      %r = ostrel.call <@d::@scale>(%a) : (i32) -> i32
      ostrel.return
    }
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Leaf {
    %x = ostrel.port.input sym @x : i1
  }
  ostrel.container sym @Mid {
    // expected-error @+1 {{input port @x of instance @leaf has 2 drivers}}
    %leaf = ostrel.container.instance @leaf, <@d::@Leaf>
    %c = arith.constant 1 : i1
    %x = ostrel.get_port %leaf, @x : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i1>
    // expected-note @+1 {{driven here}}
    ostrel.port.write %x, %c : !ostrel.portref<in i1>
  }
  ostrel.container sym @Top top_level {
    %mid = ostrel.container.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %x = ostrel.get_port %p, @x : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i1>
    %c = arith.constant 0 : i1
    // expected-note @+1 {{driven here, through a path}}
    ostrel.port.write %x, %c : !ostrel.portref<in i1>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %i = ostrel.port.input sym @i : i1
    %i.v = ostrel.port.read %i : !ostrel.portref<in i1>
    // expected-error @+2 {{wire @w has 2 drivers}}
    // expected-note @+1 {{driven here}}
    %w = ostrel.wire.output @w, %i.v : i1
    // expected-note @+1 {{driven here}}
    ostrel.port.write %w, %i.v : !ostrel.portref<out i1>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Child {
    %o = ostrel.port.output sym @o : i1
  }
  ostrel.container sym @Top top_level {
    %a = ostrel.container.instance @a, <@d::@Child>
    %o = ostrel.get_port %a, @o : !ostrel.scoperef<@d::@Child> -> !ostrel.portref<out i1>
    %c = arith.constant 0 : i1
    // expected-error @+1 {{output port @o of instance @a is driven from outside it}}
    ostrel.port.write %o, %c : !ostrel.portref<out i1>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %w, %w.out = ostrel.wire.input @w : i1
    %v = ostrel.port.read %w : !ostrel.portref<in i1>
    %n = arith.xori %v, %v : i1
    // expected-error @+2 {{combinational cycle: @w -> @w}}
    // expected-note @+1 {{on the cycle}}
    ostrel.port.write %w, %n : !ostrel.portref<in i1>
  }
}
