// RUN: ostrel-translate --export-verilog --split-input-file --strip-locations %s 2>%t.err | FileCheck %s
// RUN: FileCheck %s --check-prefix=WARN < %t.err

// Ports in declaration order, named by their name hint or else their inner
// symbol; a clock is one bit; a read of an input and a write of an output
// are one continuous assignment.
// CHECK-LABEL: module Ports (
// CHECK-NEXT:    input  wire c,
// CHECK-NEXT:    input  wire [15:0] in_hint,
// CHECK-NEXT:    output wire [15:0] o
// CHECK-NEXT:  );
// CHECK-NEXT:    assign o = in_hint;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Ports top_level {
    %c = ostrel.port.input sym @c : !quon.clock
    %i = ostrel.port.input "in_hint" sym @i : i16
    %o = ostrel.port.output sym @o : i16
    %v = ostrel.port.read %i : !ostrel.portref<in i16>
    ostrel.port.write %o, %v : !ostrel.portref<out i16>
  }
}

// -----

// A unit without ports; the design's units that nothing instantiates are
// the roots when it has no top-level container.
// CHECK-LABEL: module Empty;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Other;
ostrel.design @d {
  ostrel.class sym @Empty {}
  ostrel.class sym @Other {}
}

// -----

// Wires of both kinds are nets of the module, declared before use.
// CHECK-LABEL: module Wires (
// CHECK:         wire [3:0] w_in;
// CHECK-NEXT:    wire [3:0] w_out;
// CHECK-NEXT:    assign w_in = a;
// CHECK-NEXT:    assign w_out = w_in;
// CHECK-NEXT:    assign q = w_out;
ostrel.design @d {
  ostrel.container sym @Wires top_level {
    %a = ostrel.port.input sym @a : i4
    %q = ostrel.port.output sym @q : i4
    %a.v = ostrel.port.read %a : !ostrel.portref<in i4>
    %w, %w.out = ostrel.wire.input @w_in : i4
    ostrel.port.write %w, %a.v : !ostrel.portref<in i4>
    %o = ostrel.wire.output @w_out, %w.out : i4
    %o.v = ostrel.port.read %o : !ostrel.portref<out i4>
    ostrel.port.write %q, %o.v : !ostrel.portref<out i4>
  }
}

// -----

// An instance: the child comes first, every child port gets a net of the
// parent named `<instance>_<port>`, connected by name; accesses through
// the instance and through a one-step path reach the same net.
// CHECK-LABEL: module Child (
// CHECK:       module Parent (
// CHECK:         wire [1:0] u_x;
// CHECK-NEXT:    wire [1:0] u_y;
// CHECK-NEXT:    Child u (
// CHECK-NEXT:      .x(u_x),
// CHECK-NEXT:      .y(u_y)
// CHECK-NEXT:    );
// CHECK-NEXT:    assign u_x = p;
// CHECK-NEXT:    assign r = u_y;
ostrel.design @d {
  ostrel.container sym @Child {
    %x = ostrel.port.input sym @x : i2
    %y = ostrel.port.output sym @y : i2
    %v = ostrel.port.read %x : !ostrel.portref<in i2>
    ostrel.port.write %y, %v : !ostrel.portref<out i2>
  }
  ostrel.container sym @Parent top_level {
    %p = ostrel.port.input sym @p : i2
    %r = ostrel.port.output sym @r : i2
    %u = ostrel.container.instance @u, <@d::@Child>
    %path = ostrel.path [#ostrel.step<child, @u : !ostrel.scoperef<@d::@Child>>]
    %ux = ostrel.get_port %u, @x : !ostrel.scoperef<@d::@Child> -> !ostrel.portref<in i2>
    %uy = ostrel.get_port %path, @y : !ostrel.scoperef<@d::@Child> -> !ostrel.portref<out i2>
    %pv = ostrel.port.read %p : !ostrel.portref<in i2>
    ostrel.port.write %ux, %pv : !ostrel.portref<in i2>
    %yv = ostrel.port.read %uy : !ostrel.portref<out i2>
    ostrel.port.write %r, %yv : !ostrel.portref<out i2>
  }
}

// -----

// Registers: with a synchronous reset, a branch on the edge of the clock;
// with an asynchronous one, the reset's edge too; without one, a plain
// edge. A register is named by its name hint, else by its name in the text,
// else `_r<k>`, numbered apart from the nets; it may be read above its
// definition, and reset values are literals.
// CHECK-LABEL: module Regs (
// CHECK:         wire [7:0] sum;
// CHECK-NEXT:    reg [7:0] acc;
// CHECK-NEXT:    reg [7:0] held;
// CHECK-NEXT:    reg [7:0] _r0;
// CHECK-NEXT:    reg [7:0] _r1;
// CHECK-NEXT:    always @(posedge clk)
// CHECK-NEXT:      if (rst)
// CHECK-NEXT:        acc <= 8'h5;
// CHECK-NEXT:      else
// CHECK-NEXT:        acc <= sum;
// CHECK-NEXT:    assign sum = acc + d;
// CHECK-NEXT:    always @(posedge clk)
// CHECK-NEXT:      held <= acc;
// CHECK-NEXT:    always @(posedge clk)
// CHECK-NEXT:      _r0 <= held;
// CHECK-NEXT:    always @(posedge clk or posedge arst)
// CHECK-NEXT:      if (arst)
// CHECK-NEXT:        _r1 <= 8'hfb;
// CHECK-NEXT:      else
// CHECK-NEXT:        _r1 <= d ^ acc;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Regs top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %rst = ostrel.port.input sym @rst : i1
    %arst = ostrel.port.input sym @arst : i1
    %d = ostrel.port.input sym @d : i8
    %c = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %r = ostrel.port.read %rst : !ostrel.portref<in i1>
    %ar = ostrel.port.read %arst : !ostrel.portref<in i1>
    %dv = ostrel.port.read %d : !ostrel.portref<in i8>
    %init = arith.constant 5 : i8
    %acc = quon.reg %sum, %c reset %r, %init {name = "acc"} : i8
    %sum = arith.addi %acc, %dv : i8
    %held = quon.reg %acc, %c : i8
    %0 = quon.reg %held, %c : i8
    %minus5 = arith.constant -5 : i8
    %1 = arith.xori %dv, %acc : i8
    %2 = quon.reg %1, %c reset async %ar, %minus5 : i8
  }
}

// -----

// Signed operations cast exactly their own operands; shift amounts stay
// unsigned; extensions replicate a zero or the sign bit, and a one-bit
// value is its own sign. A value used once is nested into its user, except
// a signed result and the operand of a bit selection, which keep nets.
// CHECK-LABEL: module Signs (
// CHECK:         wire [4:0] _t0;
// CHECK-NEXT:    wire [4:0] _t1;
// CHECK-NEXT:    wire [4:0] _t2;
// CHECK-NEXT:    wire _t3;
// CHECK-NEXT:    assign _t0 = $signed(a) >>> b;
// CHECK-NEXT:    assign _t1 = $signed(a) / $signed(b);
// CHECK-NEXT:    assign _t2 = $signed(a) % $signed(b);
// CHECK-NEXT:    assign _t3 = a[0];
// CHECK-NEXT:    assign o0 = _t0;
// CHECK-NEXT:    assign o1 = _t1;
// CHECK-NEXT:    assign o2 = _t2;
// CHECK-NEXT:    assign o3 = $signed(a) <= $signed(b);
// CHECK-NEXT:    assign o4 = a >= b;
// CHECK-NEXT:    assign o5 = {{[{][{]}}3{1'b0}}, a};
// CHECK-NEXT:    assign o6 = {{[{][{]}}3{a[4]}}, a};
// CHECK-NEXT:    assign o8 = {{[{][{]}}4{_t3}}, _t3};
// CHECK-NEXT:    assign o9 = a[2:0];
// CHECK-NEXT:    assign o10 = 5'h1e;
ostrel.design @d {
  ostrel.container sym @Signs top_level {
    %a.p = ostrel.port.input sym @a : i5
    %b.p = ostrel.port.input sym @b : i5
    %o0 = ostrel.port.output sym @o0 : i5
    %o1 = ostrel.port.output sym @o1 : i5
    %o2 = ostrel.port.output sym @o2 : i5
    %o3 = ostrel.port.output sym @o3 : i1
    %o4 = ostrel.port.output sym @o4 : i1
    %o5 = ostrel.port.output sym @o5 : i8
    %o6 = ostrel.port.output sym @o6 : i8
    %o8 = ostrel.port.output sym @o8 : i5
    %o9 = ostrel.port.output sym @o9 : i3
    %o10 = ostrel.port.output sym @o10 : i5
    %a = ostrel.port.read %a.p : !ostrel.portref<in i5>
    %b = ostrel.port.read %b.p : !ostrel.portref<in i5>
    %0 = arith.shrsi %a, %b : i5
    %1 = arith.divsi %a, %b : i5
    %2 = arith.remsi %a, %b : i5
    %3 = arith.cmpi sle, %a, %b : i5
    %4 = arith.cmpi uge, %a, %b : i5
    %5 = arith.extui %a : i5 to i8
    %6 = arith.extsi %a : i5 to i8
    %7 = arith.trunci %a : i5 to i1
    %8 = arith.extsi %7 : i1 to i5
    %9 = arith.trunci %a : i5 to i3
    %10 = arith.constant -2 : i5
    ostrel.port.write %o0, %0 : !ostrel.portref<out i5>
    ostrel.port.write %o1, %1 : !ostrel.portref<out i5>
    ostrel.port.write %o2, %2 : !ostrel.portref<out i5>
    ostrel.port.write %o3, %3 : !ostrel.portref<out i1>
    ostrel.port.write %o4, %4 : !ostrel.portref<out i1>
    ostrel.port.write %o5, %5 : !ostrel.portref<out i8>
    ostrel.port.write %o6, %6 : !ostrel.portref<out i8>
    ostrel.port.write %o8, %8 : !ostrel.portref<out i5>
    ostrel.port.write %o9, %9 : !ostrel.portref<out i3>
    ostrel.port.write %o10, %10 : !ostrel.portref<out i5>
  }
}

// -----

// A comparison that a constant at an end of its range decides, whatever
// the other operand is (the constant written directly, mirrored, or
// computed from constants), is written as its value; linters report such a
// comparison as constant. The constants it compared with then drive
// nothing. A constant inside the range stays a comparison, with the
// constant as a literal.
// CHECK-LABEL: module Decided (
// CHECK:         assign d0 = 1'h0;
// CHECK-NEXT:    assign d1 = 1'h1;
// CHECK-NEXT:    assign d2 = 1'h0;
// CHECK-NEXT:    assign d3 = 1'h1;
// CHECK-NEXT:    assign d4 = 1'h0;
// CHECK-NEXT:    assign d5 = 1'h1;
// CHECK-NEXT:    assign d6 = a > 4'h3;
// CHECK-NEXT:  endmodule
ostrel.design @d {
  ostrel.container sym @Decided top_level {
    %a.p = ostrel.port.input sym @a : i4
    %a = ostrel.port.read %a.p : !ostrel.portref<in i4>
    %zero = arith.constant 0 : i4
    %max = arith.constant -1 : i4
    %smin = arith.constant -8 : i4
    %0 = arith.cmpi ult, %a, %zero : i4
    %1 = arith.cmpi ule, %a, %max : i4
    %2 = arith.cmpi ugt, %zero, %a : i4
    %3 = arith.cmpi sge, %a, %smin : i4
    %4 = arith.cmpi sgt, %smin, %a : i4
    %false = arith.constant false
    %ext = arith.extsi %false : i1 to i4
    %5 = arith.cmpi ule, %ext, %a : i4
    %three = arith.constant 3 : i4
    %6 = arith.cmpi ugt, %a, %three : i4
    %d0 = ostrel.port.output sym @d0 : i1
    %d1 = ostrel.port.output sym @d1 : i1
    %d2 = ostrel.port.output sym @d2 : i1
    %d3 = ostrel.port.output sym @d3 : i1
    %d4 = ostrel.port.output sym @d4 : i1
    %d5 = ostrel.port.output sym @d5 : i1
    %d6 = ostrel.port.output sym @d6 : i1
    ostrel.port.write %d0, %0 : !ostrel.portref<out i1>
    ostrel.port.write %d1, %1 : !ostrel.portref<out i1>
    ostrel.port.write %d2, %2 : !ostrel.portref<out i1>
    ostrel.port.write %d3, %3 : !ostrel.portref<out i1>
    ostrel.port.write %d4, %4 : !ostrel.portref<out i1>
    ostrel.port.write %d5, %5 : !ostrel.portref<out i1>
    ostrel.port.write %d6, %6 : !ostrel.portref<out i1>
  }
}

// -----

// Variables and their accesses are left out with a warning each; units no
// root reaches are not written, whatever they hold.
// CHECK-LABEL: module Leaf;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Top;
// CHECK-NEXT:    Leaf self_ref_free ();
// CHECK-NEXT:  endmodule
// CHECK-NOT:   module
// Modules are written children first, and so are their warnings.
// WARN: warning: variable @leaf_v has no hardware form and is left out
// WARN: warning: variable @v has no hardware form and is left out
// WARN: warning: access to variable @leaf_v has no hardware form and is left out
ostrel.design @d {
  ostrel.container sym @Top top_level {
    ostrel.var @v : memref<i8>
    %self = ostrel.container.instance @self_ref_free, <@d::@Leaf>
    %g = ostrel.get_var %self, @leaf_v : !ostrel.scoperef<@d::@Leaf> -> memref<i8>
  }
  ostrel.container sym @Leaf {
    ostrel.var @leaf_v : memref<i8>
  }
  ostrel.class sym @Unreached {
    ostrel.method @m() {
      ostrel.return
    }
  }
}
