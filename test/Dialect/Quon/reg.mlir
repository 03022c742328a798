// RUN: ostrel-opt %s | FileCheck %s
// Bytecode keeps the kind of reset, in the current encoding and in the one
// before native segment sizes.
// RUN: ostrel-opt %s --emit-bytecode | ostrel-opt | FileCheck %s
// RUN: ostrel-opt %s --emit-bytecode --emit-bytecode-version=5 | ostrel-opt | FileCheck %s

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

  // An asynchronous reset beside a synchronous one and none: each keeps its
  // kind, and the generic form names it.
  // CHECK-LABEL: ostrel.class sym @Resets
  // CHECK: %a = quon.reg %rd.val, %rclk.val reset async %rrst.val, %c5_i4 {name = "a"} : i4
  // CHECK: %s = quon.reg %rd.val, %rclk.val reset %rrst.val, %c5_i4 {name = "s"} : i4
  // CHECK: %{{.+}} = quon.reg %rd.val, %rclk.val : i4
  ostrel.class sym @Resets {
    %clk = ostrel.port.input sym @rclk : !quon.clock
    %rst = ostrel.port.input sym @rrst : i1
    %d = ostrel.port.input sym @rd : i4
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %d.val = ostrel.port.read %d : !ostrel.portref<in i4>
    %five = arith.constant 5 : i4
    %a = quon.reg %d.val, %clk.val reset async %rst.val, %five {name = "a"} : i4
    %s = quon.reg %d.val, %clk.val reset %rst.val, %five {name = "s"} : i4
    %n = quon.reg %d.val, %clk.val : i4
  }
}

// RUN: ostrel-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// GENERIC: "quon.reg"({{.*}}) <{asyncReset, name = "a", operandSegmentSizes = array<i32: 1, 1, 1, 1>}>
// GENERIC: "quon.reg"({{.*}}) <{name = "s", operandSegmentSizes = array<i32: 1, 1, 1, 1>}>
