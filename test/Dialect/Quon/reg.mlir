// RUN: ostrel-opt %s | FileCheck %s

// A counter with a synchronous reset: the register reads its own next value
// in the graph region of the class, and takes its name hint as result name.
// CHECK-LABEL: ostrel.class sym @Counter
// CHECK: %count = quon.reg %[[NEXT:.+]], %clk.val reset %rst.val, %c0_i8 {name = "count"} : i8
// CHECK: %[[NEXT]] = arith.addi %count, %c1_i8 : i8
ostrel.design @d {
  ostrel.class sym @Counter {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %rst = ostrel.port.input sym @rst : i1
    %q = ostrel.port.output sym @q : i8
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %zero = arith.constant 0 : i8
    %one = arith.constant 1 : i8
    %n = quon.reg %next, %clk.val reset %rst.val, %zero {name = "count"} : i8
    %next = arith.addi %n, %one : i8
    ostrel.port.write %q, %n : !ostrel.portref<out i8>
  }

  // Without a reset, at a wide width, with an attribute dictionary of its
  // own beside the name hint.
  // CHECK-LABEL: ostrel.class sym @Delay
  // CHECK: %{{.+}} = quon.reg %d.val, %dclk.val {tag = 1 : i64} : i129
  ostrel.class sym @Delay {
    %clk = ostrel.port.input sym @dclk : !quon.clock
    %d = ostrel.port.input sym @d : i129
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %d.val = ostrel.port.read %d : !ostrel.portref<in i129>
    %r = quon.reg %d.val, %clk.val {tag = 1} : i129
  }
}
