// Hierarchy, wires, registers with and without reset, and names that need
// legalising, run for a few clock cycles. A counter class with a reset
// counts by a step its parent computes; a container placed through a
// one-step path delays the count by one cycle; the top-level container
// connects both and reports their values through ports whose names are a
// keyword, not identifiers, or clash.
// REQUIRES: iverilog, verilator, yosys
// RUN: ostrel-translate --export-verilog %s -o %t.v
// RUN: FileCheck %s --check-prefix=NAMES < %t.v
// RUN: %iverilog -o %t.vvp %t.v %S/Inputs/hierarchy_tb.v && %vvp %t.vvp | FileCheck %s
// RUN: %verilator-lint --top-module top %t.v
// RUN: %yosys -p 'read_verilog -sv %t.v; synth -top top; check -assert'

// Children before parents, each module once though placed twice.
// NAMES:      module Counter (
// NAMES:      module delay (
// NAMES-NOT:  module Counter
// NAMES:      module top (
// NAMES-NEXT:   input  wire clk,
// NAMES-NEXT:   input  wire rst,
// NAMES-NEXT:   input  wire [3:0] step_in,
// NAMES-NEXT:   output wire [7:0] reg_1,
// NAMES-NEXT:   output wire [7:0] a_b,
// NAMES-NEXT:   output wire [7:0] _1st,
// NAMES-NEXT:   output wire [7:0] a_b_1,
// NAMES-NEXT:   output wire out
// NAMES-NEXT: );
// NAMES:        Counter counter (
// NAMES:        Counter counter2 (
// NAMES:        delay d (

// Registers hold no value before their first edge; the delay holds none
// until the edge after that.
// CHECK: cycle 0 count=xx twice=xx late=xx wide=xx odd=x
// CHECK: cycle 1 count=00 twice=00 late=xx wide=00 odd=0
// CHECK: cycle 2 count=03 twice=06 late=00 wide=06 odd=1
// CHECK: cycle 3 count=06 twice=0c late=03 wide=0c odd=0
// CHECK: cycle 4 count=09 twice=12 late=06 wide=12 odd=1
// CHECK: cycle 5 count=0c twice=18 late=09 wide=18 odd=0
// CHECK: cycle 6 count=00 twice=00 late=0c wide=00 odd=0
// CHECK: cycle 7 count=03 twice=06 late=00 wide=06 odd=1

ostrel.design @h {
  // Counts by `step` from 0 after a reset.
  ostrel.class "Counter" sym @Counter {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %rst = ostrel.port.input sym @rst : i1
    %step = ostrel.port.input sym @step : i8
    %count = ostrel.port.output sym @count : i8
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %step.val = ostrel.port.read %step : !ostrel.portref<in i8>
    %zero = arith.constant 0 : i8
    %n = quon.reg %next, %clk.val reset %rst.val, %zero {name = "n"} : i8
    // The sum goes through a wire written once.
    %w, %w.out = ostrel.wire.input @sum : i8
    %sum = arith.addi %n, %step.val : i8
    ostrel.port.write %w, %sum : !ostrel.portref<in i8>
    %next = ostrel.port.read %w : !ostrel.portref<in i8>
    ostrel.port.write %count, %n : !ostrel.portref<out i8>
  }

  // One cycle of delay, without reset: a register with no name hint.
  ostrel.container "delay" sym @Delay {
    %clk = ostrel.port.input sym @dclk : !quon.clock
    %d = ostrel.port.input sym @dd : i8
    %q = ostrel.port.output sym @q : i8
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %d.val = ostrel.port.read %d : !ostrel.portref<in i8>
    %r = quon.reg %d.val, %clk.val : i8
    ostrel.port.write %q, %r : !ostrel.portref<out i8>
  }

  ostrel.class "top" sym @Top {
    %clk = ostrel.port.input "clk" sym @tclk : !quon.clock
    %rst = ostrel.port.input "rst" sym @trst : i1
    %step = ostrel.port.input "step in" sym @tstep : i4
    %o1 = ostrel.port.output "reg" sym @o1 : i8
    %o2 = ostrel.port.output "a-b" sym @o2 : i8
    %o3 = ostrel.port.output "1st" sym @o3 : i8
    %o4 = ostrel.port.output "a.b" sym @o4 : i8
    %o5 = ostrel.port.output "out" sym @o5 : i1
    %counter = ostrel.instance @counter, <@h::@Counter>
    %counter2 = ostrel.instance @counter2, <@h::@Counter>
    %d = ostrel.container.instance @d, <@h::@Delay>
    %dp = ostrel.path [#ostrel.step<child, @d : !ostrel.scoperef<@h::@Delay>>]

    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %step.val = ostrel.port.read %step : !ostrel.portref<in i4>
    %step8 = arith.extui %step.val : i4 to i8
    %c.clk = ostrel.get_port %counter, @clk : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in !quon.clock>
    %c.rst = ostrel.get_port %counter, @rst : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in i1>
    %c.step = ostrel.get_port %counter, @step : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in i8>
    %c.count = ostrel.get_port %counter, @count : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<out i8>
    ostrel.port.write %c.clk, %clk.val : !ostrel.portref<in !quon.clock>
    ostrel.port.write %c.rst, %rst.val : !ostrel.portref<in i1>
    ostrel.port.write %c.step, %step8 : !ostrel.portref<in i8>
    %count = ostrel.port.read %c.count : !ostrel.portref<out i8>

    // The second counter counts twice as fast.
    %one = arith.constant 1 : i8
    %step2 = arith.shli %step8, %one : i8
    %c2.clk = ostrel.get_port %counter2, @clk : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in !quon.clock>
    %c2.rst = ostrel.get_port %counter2, @rst : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in i1>
    %c2.step = ostrel.get_port %counter2, @step : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<in i8>
    %c2.count = ostrel.get_port %counter2, @count : !ostrel.scoperef<@h::@Counter> -> !ostrel.portref<out i8>
    ostrel.port.write %c2.clk, %clk.val : !ostrel.portref<in !quon.clock>
    ostrel.port.write %c2.rst, %rst.val : !ostrel.portref<in i1>
    ostrel.port.write %c2.step, %step2 : !ostrel.portref<in i8>
    %twice = ostrel.port.read %c2.count : !ostrel.portref<out i8>

    %d.clk = ostrel.get_port %dp, @dclk : !ostrel.scoperef<@h::@Delay> -> !ostrel.portref<in !quon.clock>
    %d.d = ostrel.get_port %dp, @dd : !ostrel.scoperef<@h::@Delay> -> !ostrel.portref<in i8>
    %d.q = ostrel.get_port %dp, @q : !ostrel.scoperef<@h::@Delay> -> !ostrel.portref<out i8>
    ostrel.port.write %d.clk, %clk.val : !ostrel.portref<in !quon.clock>
    ostrel.port.write %d.d, %count : !ostrel.portref<in i8>
    %late = ostrel.port.read %d.q : !ostrel.portref<out i8>

    // An output wire read back, and the low bit of the count.
    %ow = ostrel.wire.output @wide, %twice : i8
    %wide = ostrel.port.read %ow : !ostrel.portref<out i8>
    %odd = arith.trunci %count : i8 to i1

    ostrel.port.write %o1, %count : !ostrel.portref<out i8>
    ostrel.port.write %o2, %twice : !ostrel.portref<out i8>
    ostrel.port.write %o3, %late : !ostrel.portref<out i8>
    ostrel.port.write %o4, %wide : !ostrel.portref<out i8>
    ostrel.port.write %o5, %odd : !ostrel.portref<out i1>
  }
}
