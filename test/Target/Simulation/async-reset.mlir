// Registers with both kinds of reset, from two reset ports the testbench
// drives with one signal that rises and falls between clock edges (one port
// each, since a net that is both is a lint warning of its own): the asynchronous one takes its reset value at
// once and holds it while the reset is high, whatever the clock does; the
// synchronous one waits for the next rising edge. Both count up by one at
// every edge otherwise.
// REQUIRES: iverilog, verilator, yosys
// RUN: ostrel-translate --export-verilog %s -o %t.v
// RUN: FileCheck %s --check-prefix=VERILOG < %t.v
// RUN: %iverilog -o %t.vvp %t.v %S/Inputs/async_reset_tb.v && %vvp %t.vvp | FileCheck %s
// RUN: %verilator-lint --top-module top %t.v
// RUN: %yosys -p 'read_verilog -sv %t.v; synth -top top; check -assert'

// VERILOG:      always @(posedge clk or posedge arst)
// VERILOG-NEXT:   if (arst)
// VERILOG-NEXT:     a <= 8'h5;
// VERILOG-NEXT:   else
// VERILOG-NEXT:     a <= a_next;
// VERILOG-NEXT:   assign a_next = a + 8'h1;
// VERILOG:      always @(posedge clk)
// VERILOG-NEXT:   if (srst)
// VERILOG-NEXT:     s <= 8'h5;

// Reset held at the first edge: both are 5.
// CHECK:      edge 1: a=05 s=05
// CHECK-NEXT: edge 2: a=06 s=06
// CHECK-NEXT: edge 3: a=07 s=07
// The reset rises with the clock low: the asynchronous register is 5 at
// once, the synchronous one keeps counting until the edge.
// CHECK-NEXT: reset rises: a=05 s=07
// CHECK-NEXT: edge 4: a=05 s=05
// The reset falls between edges: both count from the next edge on.
// CHECK-NEXT: reset falls: a=05 s=05
// CHECK-NEXT: edge 5: a=06 s=06
// A pulse between two edges: the asynchronous register is reset by it,
// the synchronous one never sees it.
// CHECK-NEXT: pulse: a=05 s=06
// CHECK-NEXT: edge 6: a=06 s=07
ostrel.design @d {
  ostrel.container sym @top top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %arst = ostrel.port.input sym @arst : i1
    %srst = ostrel.port.input sym @srst : i1
    %ao = ostrel.port.output sym @a_out : i8
    %so = ostrel.port.output sym @s_out : i8
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %arst.val = ostrel.port.read %arst : !ostrel.portref<in i1>
    %srst.val = ostrel.port.read %srst : !ostrel.portref<in i1>
    %five = arith.constant 5 : i8
    %one = arith.constant 1 : i8
    %a = quon.reg %a.next, %clk.val reset async %arst.val, %five : i8
    %a.next = arith.addi %a, %one : i8
    %s = quon.reg %s.next, %clk.val reset %srst.val, %five : i8
    %s.next = arith.addi %s, %one : i8
    ostrel.port.write %ao, %a : !ostrel.portref<out i8>
    ostrel.port.write %so, %s : !ostrel.portref<out i8>
  }
}
