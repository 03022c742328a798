// A design nested in a unit, whose units have the names, ports and widths
// of outer ones but compute something else, beside dead values of types
// with no hardware form: the outer top-level container places the outer
// units (its output is the input plus one, then doubled, not the inner
// units' minus one), the inner design is written too, under names of its
// own, and what is left out leaves Verilog that compiles, lints clean and
// synthesises.
// REQUIRES: iverilog, verilator, yosys
// RUN: ostrel-translate --export-verilog %s -o %t.v
// RUN: FileCheck %s --check-prefix=NAMES < %t.v
// RUN: %iverilog -o %t.vvp %t.v %S/Inputs/namespaces_tb.v && %vvp %t.vvp | FileCheck %s
// RUN: %verilator-lint --top-module top %t.v
// RUN: %verilator-lint --top-module Top %t.v
// RUN: %yosys -p 'read_verilog -sv %t.v; synth -top top; check -assert'

// NAMES:      module Inc (
// NAMES:      module Twice (
// NAMES:      module top (
// NAMES:        Inc inc (
// NAMES:        Twice twice (
// NAMES:      module Inc_1 (
// NAMES:      module Twice_1 (
// NAMES:      module Top (
// NAMES:        Inc_1 inc (
// NAMES:        Twice_1 twice (
// NAMES-NOT:  {{^}}module

// CHECK: in=00 out=02
// CHECK: in=05 out=0c
// CHECK: in=7f out=00
// CHECK: in=fe out=fe

ostrel.design @top {
  ostrel.class sym @Inc {
    %a = ostrel.port.input "a" sym @inc_a : i8
    %y = ostrel.port.output "y" sym @inc_y : i8
    %a.v = ostrel.port.read %a : !ostrel.portref<in i8>
    %one = arith.constant 1 : i8
    %r = arith.addi %a.v, %one : i8
    ostrel.port.write %y, %r : !ostrel.portref<out i8>
    builtin.module {
      ostrel.design @top {
        ostrel.class sym @Inc {
          %n_a = ostrel.port.input "a" sym @inc_a : i8
          %n_y = ostrel.port.output "y" sym @inc_y : i8
          %n_a.v = ostrel.port.read %n_a : !ostrel.portref<in i8>
          %n_one = arith.constant 1 : i8
          %n_r = arith.subi %n_a.v, %n_one : i8
          ostrel.port.write %n_y, %n_r : !ostrel.portref<out i8>
        }
        ostrel.container sym @Twice {
          %n_a = ostrel.port.input "a" sym @twice_a : i8
          %n_y = ostrel.port.output "y" sym @twice_y : i8
          %n_a.v = ostrel.port.read %n_a : !ostrel.portref<in i8>
          ostrel.port.write %n_y, %n_a.v : !ostrel.portref<out i8>
        }
        ostrel.container sym @Top top_level {
          %n_in = ostrel.port.input sym @in : i8
          %n_out = ostrel.port.output sym @out : i8
          %n_inc = ostrel.instance @inc, <@top::@Inc>
          %n_twice = ostrel.container.instance @twice, <@top::@Twice>
          %n_in.v = ostrel.port.read %n_in : !ostrel.portref<in i8>
          %n_inc.a = ostrel.get_port %n_inc, @inc_a : !ostrel.scoperef<@top::@Inc> -> !ostrel.portref<in i8>
          ostrel.port.write %n_inc.a, %n_in.v : !ostrel.portref<in i8>
          %n_inc.y = ostrel.get_port %n_inc, @inc_y : !ostrel.scoperef<@top::@Inc> -> !ostrel.portref<out i8>
          %n_inc.y.v = ostrel.port.read %n_inc.y : !ostrel.portref<out i8>
          %n_twice.a = ostrel.get_port %n_twice, @twice_a : !ostrel.scoperef<@top::@Twice> -> !ostrel.portref<in i8>
          ostrel.port.write %n_twice.a, %n_inc.y.v : !ostrel.portref<in i8>
          %n_twice.y = ostrel.get_port %n_twice, @twice_y : !ostrel.scoperef<@top::@Twice> -> !ostrel.portref<out i8>
          %n_twice.y.v = ostrel.port.read %n_twice.y : !ostrel.portref<out i8>
          ostrel.port.write %n_out, %n_twice.y.v : !ostrel.portref<out i8>
        }
      }
    }
  }
  ostrel.container sym @Twice {
    %a = ostrel.port.input "a" sym @twice_a : i8
    %y = ostrel.port.output "y" sym @twice_y : i8
    %a.v = ostrel.port.read %a : !ostrel.portref<in i8>
    %sum = arith.addi %a.v, %a.v : i8
    ostrel.port.write %y, %sum : !ostrel.portref<out i8>
    // Left out: an index and a float, and a computation of them.
    %n = arith.constant 4 : index
    %m = arith.muli %n, %n : index
    %f = arith.constant 2.0 : f32
  }
  ostrel.container "top" sym @Top top_level {
    %in = ostrel.port.input sym @in : i8
    %out = ostrel.port.output sym @out : i8
    %inc = ostrel.instance @inc, <@top::@Inc>
    %twice = ostrel.container.instance @twice, <@top::@Twice>
    %in.v = ostrel.port.read %in : !ostrel.portref<in i8>
    %inc.a = ostrel.get_port %inc, @inc_a : !ostrel.scoperef<@top::@Inc> -> !ostrel.portref<in i8>
    ostrel.port.write %inc.a, %in.v : !ostrel.portref<in i8>
    %inc.y = ostrel.get_port %inc, @inc_y : !ostrel.scoperef<@top::@Inc> -> !ostrel.portref<out i8>
    %inc.y.v = ostrel.port.read %inc.y : !ostrel.portref<out i8>
    %twice.a = ostrel.get_port %twice, @twice_a : !ostrel.scoperef<@top::@Twice> -> !ostrel.portref<in i8>
    ostrel.port.write %twice.a, %inc.y.v : !ostrel.portref<in i8>
    %twice.y = ostrel.get_port %twice, @twice_y : !ostrel.scoperef<@top::@Twice> -> !ostrel.portref<out i8>
    %twice.y.v = ostrel.port.read %twice.y : !ostrel.portref<out i8>
    ostrel.port.write %out, %twice.y.v : !ostrel.portref<out i8>
    // Left out: a 128-bit product of the input nothing reads, and a
    // comparison of an index with itself.
    %wide = arith.extui %in.v : i8 to i128
    %sq = arith.muli %wide, %wide : i128
    %k = arith.index_cast %in.v : i8 to index
    %same = arith.cmpi eq, %k, %k : index
  }
}
