// Methods reach the Verilog: a class whose body calls methods that call
// each other, with branches (`cf.cond_br` on a comparison, a `cf.switch`, an
// `scf.if`), static blocks of both kinds and inline markers, at i1, i8, i33
// and i70; one method called from three places with different operands;
// and a placed class holding methods nobody calls (with a body, without
// one, with a loop, and a dataflow method). The testbench compares every
// output with its own Verilog model of the methods on random inputs.
// REQUIRES: iverilog, verilator, yosys
// RUN: ostrel-opt %s --ostrel-inline-sblocks --ostrel-flatten-methods \
// RUN:   '--ostrel-methods-to-units=erase-uncalled' -o %t.mlir
// RUN: ostrel-opt %t.mlir --ostrel-check -o /dev/null
// RUN: ostrel-translate --export-verilog %t.mlir -o %t.v
// RUN: FileCheck %s --check-prefix=MODULES < %t.v
// RUN: %iverilog -o %t.vvp %t.v %S/Inputs/methods_tb.v && %vvp %t.vvp | FileCheck %s
// RUN: %verilator-lint --top-module top %t.v
// RUN: %yosys -p 'read_verilog -sv %t.v; synth -top top; check -assert'

// One module per reached method, named after its class and the method,
// children first; each call an instance of it.
// MODULES:      module top_max8 (
// MODULES-NEXT:   input  wire [7:0] x,
// MODULES-NEXT:   input  wire [7:0] y,
// MODULES-NEXT:   output wire [7:0] result
// MODULES:      module top_pick (
// MODULES:        top_max8 max8_1 (
// MODULES:      module top_mix33 (
// MODULES:      module top_add70 (
// MODULES:      module top_mix70 (
// MODULES:        top_add70 add70 (
// MODULES:        top_add70 add70_0 (
// MODULES:        top_add70 add70_1 (
// MODULES:      module top_not1 (
// MODULES:      module top_logic1 (
// MODULES-NEXT:   input  wire f,
// MODULES-NEXT:   input  wire g,
// MODULES-NEXT:   output wire result0,
// MODULES-NEXT:   output wire result1
// MODULES:        top_not1 not1 (
// The class of uncalled methods is its structure alone.
// MODULES:      module spare (
// MODULES-NEXT:   output wire [7:0] so
// MODULES-NEXT: );
// MODULES-NOT:  top_
// MODULES:      endmodule
// MODULES:      module top (
// MODULES:        top_max8 max8 (
// MODULES:        top_pick pick (
// MODULES:        top_max8 max8_0 (
// MODULES:        spare spare (
// MODULES-NOT:  {{^}}module

// CHECK:     first: m8=c8 s8=c8 n8=64 w33=000000005 w70=000000000000000006 o1=01 spare=2a
// CHECK:     checked 2000 inputs, 0 mismatches

ostrel.design @d {
  ostrel.class "top" sym @Top {
    %a8 = ostrel.port.input "a8" sym @a8 : i8
    %b8 = ostrel.port.input "b8" sym @b8 : i8
    %sel = ostrel.port.input "sel" sym @sel : i8
    %a33 = ostrel.port.input "a33" sym @a33 : i33
    %b33 = ostrel.port.input "b33" sym @b33 : i33
    %a70 = ostrel.port.input "a70" sym @a70 : i70
    %b70 = ostrel.port.input "b70" sym @b70 : i70
    %pf = ostrel.port.input "f" sym @f : i1
    %pg = ostrel.port.input "g" sym @g : i1
    %m8 = ostrel.port.output "m8" sym @m8 : i8
    %s8 = ostrel.port.output "s8" sym @s8 : i8
    %n8 = ostrel.port.output "n8" sym @n8 : i8
    %w33 = ostrel.port.output "w33" sym @w33 : i33
    %w70 = ostrel.port.output "w70" sym @w70 : i70
    %o1a = ostrel.port.output "o1a" sym @o1a : i1
    %o1b = ostrel.port.output "o1b" sym @o1b : i1
    %spare_o = ostrel.port.output "spare_o" sym @spare_o : i8

    %a8.v = ostrel.port.read %a8 : !ostrel.portref<in i8>
    %b8.v = ostrel.port.read %b8 : !ostrel.portref<in i8>
    %sel.v = ostrel.port.read %sel : !ostrel.portref<in i8>
    %a33.v = ostrel.port.read %a33 : !ostrel.portref<in i33>
    %b33.v = ostrel.port.read %b33 : !ostrel.portref<in i33>
    %a70.v = ostrel.port.read %a70 : !ostrel.portref<in i70>
    %b70.v = ostrel.port.read %b70 : !ostrel.portref<in i70>
    %f.v = ostrel.port.read %pf : !ostrel.portref<in i1>
    %g.v = ostrel.port.read %pg : !ostrel.portref<in i1>

    // @max8 is placed three times: here, in a static block below, and in
    // @pick, each on other operands.
    %max = ostrel.call <@d::@max8>(%a8.v, %b8.v) : (i8, i8) -> i8
    ostrel.port.write %m8, %max : !ostrel.portref<out i8>
    %picked = ostrel.call <@d::@pick>(%sel.v, %b8.v, %a8.v) : (i8, i8, i8) -> i8
    ostrel.port.write %s8, %picked : !ostrel.portref<out i8>
    %inblock = ostrel.sblock(%p : i8 = %b8.v, %q : i8 = %sel.v) -> i8 attributes {maxThreads = 3 : i64} {
      %r = ostrel.call <@d::@max8>(%p, %q) : (i8, i8) -> i8
      ostrel.sblock.return %r : i8
    }
    ostrel.port.write %n8, %inblock : !ostrel.portref<out i8>
    %mixed = ostrel.call <@d::@mix33>(%a33.v, %b33.v) : (i33, i33) -> i33
    ostrel.port.write %w33, %mixed : !ostrel.portref<out i33>
    %wide = ostrel.call <@d::@mix70>(%a70.v, %b70.v, %f.v) : (i70, i70, i1) -> i70
    ostrel.port.write %w70, %wide : !ostrel.portref<out i70>
    %bits:2 = ostrel.call <@d::@logic1>(%f.v, %g.v) : (i1, i1) -> (i1, i1)
    ostrel.port.write %o1a, %bits#0 : !ostrel.portref<out i1>
    ostrel.port.write %o1b, %bits#1 : !ostrel.portref<out i1>

    %spare = ostrel.instance @spare, <@d::@Spare>
    %spare.so = ostrel.get_port %spare, @so : !ostrel.scoperef<@d::@Spare> -> !ostrel.portref<out i8>
    %spare.v = ostrel.port.read %spare.so : !ostrel.portref<out i8>
    ostrel.port.write %spare_o, %spare.v : !ostrel.portref<out i8>

    // The larger of two bytes, unsigned.
    ostrel.method @max8(%x: i8, %y: i8) -> i8 {
      %lt = arith.cmpi ult, %x, %y : i8
      cf.cond_br %lt, ^take(%y : i8), ^take(%x : i8)
    ^take(%v: i8):
      ostrel.return %v : i8
    }

    // 0 and 2: the larger; 1: the difference; others: x ^ s.
    ostrel.method @pick(%s: i8, %x: i8, %y: i8) -> i8 {
      cf.switch %s : i8, [
        default: ^other,
        0: ^max,
        1: ^sub,
        2: ^max
      ]
    ^max:
      %m = ostrel.call <@d::@max8>(%x, %y) : (i8, i8) -> i8
      ostrel.return %m : i8
    ^sub:
      %d = arith.subi %x, %y : i8
      ostrel.return %d : i8
    ^other:
      %z = ostrel.sblock(%u : i8 = %x) -> i8 {
        %w = arith.xori %u, %s : i8
        ostrel.sblock.return %w : i8
      }
      ostrel.return %z : i8
    }

    // Signed x < y: y - x; otherwise x + y.
    ostrel.method @mix33(%x: i33, %y: i33) -> i33 {
      ostrel.sblock.inline.begin
      %lt = arith.cmpi slt, %x, %y : i33
      ostrel.sblock.inline.end
      %r = scf.if %lt -> i33 {
        %d = ostrel.sblock.isolated(%u : i33 = %y, %v : i33 = %x) -> i33 {
          %e = arith.subi %u, %v : i33
          ostrel.sblock.return %e : i33
        }
        scf.yield %d : i33
      } else {
        %s = arith.addi %x, %y : i33
        scf.yield %s : i33
      }
      ostrel.return %r : i33
    }

    // f: x + 2y through two nested calls; otherwise 2x.
    ostrel.method @mix70(%x: i70, %y: i70, %f: i1) -> i70 {
      cf.cond_br %f, ^twice, ^once
    ^twice:
      %a = ostrel.call <@d::@add70>(%x, %y) : (i70, i70) -> i70
      %b = ostrel.call <@d::@add70>(%a, %y) : (i70, i70) -> i70
      cf.br ^done(%b : i70)
    ^once:
      %c = ostrel.call <@d::@add70>(%x, %x) : (i70, i70) -> i70
      cf.br ^done(%c : i70)
    ^done(%v: i70):
      ostrel.return %v : i70
    }
    ostrel.method @add70(%x: i70, %y: i70) -> i70 {
      %s = arith.addi %x, %y : i70
      ostrel.return %s : i70
    }

    // f: (!g, 1); otherwise (g, g).
    ostrel.method @logic1(%f: i1, %g: i1) -> (i1, i1) {
      cf.cond_br %f, ^set, ^clear
    ^set:
      %n = ostrel.call <@d::@not1>(%g) : (i1) -> i1
      ostrel.return %n, %f : i1, i1
    ^clear:
      %x = arith.xori %f, %g : i1
      ostrel.return %x, %g : i1, i1
    }
    ostrel.method @not1(%v: i1) -> i1 {
      %t = arith.constant true
      %r = arith.xori %v, %t : i1
      ostrel.return %r : i1
    }
  }

  // Placed, and none of its methods is called.
  ostrel.class "spare" sym @Spare {
    %so = ostrel.port.output "so" sym @so : i8
    %c = arith.constant 42 : i8
    ostrel.port.write %so, %c : !ostrel.portref<out i8>
    ostrel.method @same(%x: i8) -> i8 {
      ostrel.return %x : i8
    }
    ostrel.method @header(%x: i8) -> i8
    ostrel.method @spin(%x: i8) -> i8 {
      cf.br ^loop
    ^loop:
      cf.br ^loop
    }
    ostrel.method.df @flow(%x: i8) -> i8 {
      ostrel.return %x : i8
    }
  }
}
