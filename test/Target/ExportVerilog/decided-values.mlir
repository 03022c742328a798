// RUN: ostrel-translate --export-verilog --split-input-file --strip-locations %s | FileCheck %s

// What constants and the ranges of values decide is written as its value:
// comparisons that the operands' ranges settle (a zero-extended value is
// below 16; a mask leaves a value below 8), computed constants and what the
// `arith` folders reduce (a value compared with itself, `x - x`, `x | 0`).
// Comparisons the ranges leave open stay comparisons.
// CHECK-LABEL: module Ranges (
// CHECK:         assign d0 = 1'h1;
// CHECK-NEXT:    assign d1 = 1'h0;
// CHECK-NEXT:    assign d2 = {{[{][{]}}4{1'b0}}, a} <= b;
// CHECK-NEXT:    assign d3 = 1'h0;
// CHECK-NEXT:    assign d4 = 1'h1;
// CHECK-NEXT:    assign d5 = 1'h0;
// CHECK-NEXT:    assign d6 = 1'h1;
// CHECK-NEXT:    assign d7 = (b & 8'h7) < 8'h5;
// CHECK-NEXT:    assign v0 = 8'h0;
// CHECK-NEXT:    assign v1 = b;
// CHECK-NEXT:    assign v2 = 8'h13;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Ranges top_level {
    %a.p = ostrel.port.input sym @a : i4
    %b.p = ostrel.port.input sym @b : i8
    %a = ostrel.port.read %a.p : !ostrel.portref<in i4>
    %b = ostrel.port.read %b.p : !ostrel.portref<in i8>
    %c0 = arith.constant 0 : i8
    %c5 = arith.constant 5 : i8
    %c7 = arith.constant 7 : i8
    %c8 = arith.constant 8 : i8
    %c15 = arith.constant 15 : i8
    %c16 = arith.constant 16 : i8
    %0 = arith.extui %a : i4 to i8
    %1 = arith.cmpi ult, %0, %c16 : i8
    %2 = arith.cmpi ugt, %0, %c15 : i8
    %3 = arith.cmpi ule, %0, %b : i8
    %4 = arith.muli %b, %c0 : i8
    %5 = arith.cmpi ult, %b, %4 : i8
    %6 = arith.cmpi ule, %b, %b : i8
    %7 = arith.andi %b, %c7 : i8
    %8 = arith.cmpi uge, %7, %c8 : i8
    %9 = arith.cmpi sle, %7, %c7 : i8
    %10 = arith.cmpi ult, %7, %c5 : i8
    %11 = arith.subi %b, %b : i8
    %12 = arith.ori %b, %c0 : i8
    %13 = arith.addi %c5, %c7 : i8
    %14 = arith.muli %13, %c0 : i8
    %15 = arith.addi %14, %13 : i8
    %16 = arith.addi %15, %c7 : i8
    %17 = arith.addi %16, %13 : i8
    %18 = arith.subi %17, %13 : i8
    %19 = arith.addi %18, %c0 : i8
    %20 = arith.ori %19, %c0 : i8
    %21 = arith.subi %20, %c0 : i8
    %22 = arith.xori %21, %c0 : i8
    %23 = arith.addi %22, %c0 : i8
    %24 = arith.addi %23, %c0 : i8
    %25 = arith.ori %24, %24 : i8
    %d0 = ostrel.port.output sym @d0 : i1
    %d1 = ostrel.port.output sym @d1 : i1
    %d2 = ostrel.port.output sym @d2 : i1
    %d3 = ostrel.port.output sym @d3 : i1
    %d4 = ostrel.port.output sym @d4 : i1
    %d5 = ostrel.port.output sym @d5 : i1
    %d6 = ostrel.port.output sym @d6 : i1
    %d7 = ostrel.port.output sym @d7 : i1
    %v0 = ostrel.port.output sym @v0 : i8
    %v1 = ostrel.port.output sym @v1 : i8
    %v2 = ostrel.port.output sym @v2 : i8
    ostrel.port.write %d0, %1 : !ostrel.portref<out i1>
    ostrel.port.write %d1, %2 : !ostrel.portref<out i1>
    ostrel.port.write %d2, %3 : !ostrel.portref<out i1>
    ostrel.port.write %d3, %5 : !ostrel.portref<out i1>
    ostrel.port.write %d4, %6 : !ostrel.portref<out i1>
    ostrel.port.write %d5, %8 : !ostrel.portref<out i1>
    ostrel.port.write %d6, %9 : !ostrel.portref<out i1>
    ostrel.port.write %d7, %10 : !ostrel.portref<out i1>
    ostrel.port.write %v0, %11 : !ostrel.portref<out i8>
    ostrel.port.write %v1, %12 : !ostrel.portref<out i8>
    ostrel.port.write %v2, %25 : !ostrel.portref<out i8>
  }
}

// -----

// A value without a name of its own and with one use is nested into its
// user, three levels deep at most below the operation of a line: the next
// one gets a net. A value used twice, a signed result and the operand of a
// bit selection keep nets; a concatenation or a bit selection needs no
// parentheses.
// CHECK-LABEL: module Nesting (
// CHECK:         wire [7:0] _t0;
// CHECK-NEXT:    wire [7:0] _t1;
// CHECK-NEXT:    wire [7:0] _t2;
// CHECK-NEXT:    wire [7:0] _t3;
// CHECK-NEXT:    wire [7:0] _t4;
// CHECK-NEXT:    assign _t0 = (((a + b) ^ a) - b) & a;
// CHECK-NEXT:    assign o = _t0 | b;
// CHECK-NEXT:    assign _t1 = a * b;
// CHECK-NEXT:    assign p = _t1 + _t1;
// CHECK-NEXT:    assign _t2 = $signed(a) / $signed(b);
// CHECK-NEXT:    assign q = _t2 + a;
// CHECK-NEXT:    assign _t3 = a - b;
// CHECK-NEXT:    assign r = {{[{][{]}}8{_t3[7]}}, _t3};
// CHECK-NEXT:    assign _t4 = a | b;
// CHECK-NEXT:    assign s = (_t4[3:0] == a[3:0]) ? a : b;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Nesting top_level {
    %a.p = ostrel.port.input sym @a : i8
    %b.p = ostrel.port.input sym @b : i8
    %o.p = ostrel.port.output sym @o : i8
    %p.p = ostrel.port.output sym @p : i8
    %q.p = ostrel.port.output sym @q : i8
    %r.p = ostrel.port.output sym @r : i16
    %s.p = ostrel.port.output sym @s : i8
    %a = ostrel.port.read %a.p : !ostrel.portref<in i8>
    %b = ostrel.port.read %b.p : !ostrel.portref<in i8>
    %0 = arith.addi %a, %b : i8
    %1 = arith.xori %0, %a : i8
    %2 = arith.subi %1, %b : i8
    %3 = arith.andi %2, %a : i8
    %4 = arith.ori %3, %b : i8
    ostrel.port.write %o.p, %4 : !ostrel.portref<out i8>
    %5 = arith.muli %a, %b : i8
    %6 = arith.addi %5, %5 : i8
    ostrel.port.write %p.p, %6 : !ostrel.portref<out i8>
    %7 = arith.divsi %a, %b : i8
    %8 = arith.addi %7, %a : i8
    ostrel.port.write %q.p, %8 : !ostrel.portref<out i8>
    %9 = arith.subi %a, %b : i8
    %10 = arith.extsi %9 : i8 to i16
    ostrel.port.write %r.p, %10 : !ostrel.portref<out i16>
    %11 = arith.ori %a, %b : i8
    %12 = arith.trunci %11 : i8 to i4
    %13 = arith.trunci %a : i8 to i4
    %14 = arith.cmpi eq, %12, %13 : i4
    %15 = arith.select %14, %a, %b : i8
    ostrel.port.write %s.p, %15 : !ostrel.portref<out i8>
  }
}

// -----

// A constant wider than 1,024 bits is a concatenation of pieces of 1,024
// bits, the first one holding what is left, one per line.
// CHECK-LABEL: module Wide (
// CHECK:         assign w = {
// CHECK-NEXT:      52'h1,
// CHECK-NEXT:      1024'h0,
// CHECK-NEXT:      1024'h{{0*}}5};
ostrel.design @d {
  ostrel.container sym @Wide top_level {
    %w.p = ostrel.port.output sym @w : i2100
    %c = arith.constant 0x100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000005 : i2100
    ostrel.port.write %w.p, %c : !ostrel.portref<out i2100>
  }
}
