// RUN: ostrel-translate --export-verilog --split-input-file --strip-locations %s 2>%t.err | FileCheck %s
// RUN: count 0 < %t.err

// Only what drives something is written. Each value of the table reaches
// no port, wire, register or instance input and is left out, without a
// diagnostic, whatever its type or operation:
//
//   %idx          an `index` constant
//   %flt          an `f32` constant
//   %huge         a constant wider than the export writes
//   %cast         an `index` computation of a value left out
//   %max          `arith.maxsi`, which has no hardware form
//   %pair         `arith.addui_extended`, of two results
//   %unused       a sum of live values that nothing reads
//   %never        a comparison that a constant decides, read by nothing
//   %in.again     a read of an input port
//   %leaf.y.v     a port access into an instance and its read
//
// The live value without a name of its own keeps a net `_t0`, used above
// its definition, and the constant it adds is a literal; a register is
// written even when nothing reads it, as is an instance with every port of
// its child connected.
// CHECK-LABEL: module Leaf (
// CHECK:       endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Top (
// CHECK-NEXT:    input  wire clk,
// CHECK-NEXT:    input  wire [7:0] in,
// CHECK-NEXT:    output wire [7:0] out,
// CHECK-NEXT:    output wire [7:0] early
// CHECK-NEXT:  );
// CHECK-NEXT:    wire [7:0] leaf_x;
// CHECK-NEXT:    wire [7:0] leaf_y;
// CHECK-NEXT:    wire [7:0] _t0;
// CHECK-NEXT:    reg [7:0] kept;
// CHECK-NEXT:    assign early = _t0;
// CHECK-NEXT:    Leaf leaf (
// CHECK-NEXT:      .x(leaf_x),
// CHECK-NEXT:      .y(leaf_y)
// CHECK-NEXT:    );
// CHECK-NEXT:    assign _t0 = in + 8'h1;
// CHECK-NEXT:    assign out = _t0;
// CHECK-NEXT:    always @(posedge clk)
// CHECK-NEXT:      kept <= in;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Leaf {
    %x = ostrel.port.input sym @x : i8
    %y = ostrel.port.output sym @y : i8
    %x.v = ostrel.port.read %x : !ostrel.portref<in i8>
    ostrel.port.write %y, %x.v : !ostrel.portref<out i8>
  }
  ostrel.container sym @Top top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %in = ostrel.port.input sym @in : i8
    %out = ostrel.port.output sym @out : i8
    %early = ostrel.port.output sym @early : i8
    ostrel.port.write %early, %0 : !ostrel.portref<out i8>
    %leaf = ostrel.container.instance @leaf, <@d::@Leaf>
    %clk.v = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %in.v = ostrel.port.read %in : !ostrel.portref<in i8>
    %idx = arith.constant 0 : index
    %flt = arith.constant 1.5 : f32
    %huge = arith.constant 0 : i70000
    %cast = arith.index_cast %idx : index to i8
    %max = arith.maxsi %in.v, %cast : i8
    %pair:2 = arith.addui_extended %in.v, %in.v : i8, i1
    %one = arith.constant 1 : i8
    %0 = arith.addi %in.v, %one : i8
    %unused = arith.addi %0, %0 : i8
    %zero = arith.constant 0 : i8
    %never = arith.cmpi ult, %0, %zero : i8
    %in.again = ostrel.port.read %in : !ostrel.portref<in i8>
    %leaf.y = ostrel.get_port %leaf, @y : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i8>
    %leaf.y.v = ostrel.port.read %leaf.y : !ostrel.portref<out i8>
    ostrel.port.write %out, %0 : !ostrel.portref<out i8>
    %kept = quon.reg %in.v, %clk.v {name = "kept"} : i8
  }
}

// -----

// A unit whose only computation drives nothing is its ports alone.
// CHECK-LABEL: module Idle (
// CHECK-NEXT:    input  wire [3:0] a
// CHECK-NEXT:  );
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Idle top_level {
    %a = ostrel.port.input sym @a : i4
    %c = arith.constant 0 : index
    %a.v = ostrel.port.read %a : !ostrel.portref<in i4>
    %e = arith.extui %a.v : i4 to i64
    %i = arith.index_cast %e : i64 to index
    %s = arith.addi %i, %c : index
  }
}
