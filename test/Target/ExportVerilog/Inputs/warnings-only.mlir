// A design with a finding of each check that only warns, which the export
// leaves to ostrel-check: an undriven output, an undriven input of an
// instance, an input wire nothing writes and a unit no top-level container
// uses (not written: no root reaches it).
// CHECK:      module Child (
// CHECK-NEXT:   input  wire x,
// CHECK-NEXT:   output wire y
// CHECK-NEXT: );
// CHECK-NEXT:   wire w;
// CHECK-NEXT: endmodule
// CHECK-EMPTY:
// CHECK-NEXT: module Top;
// CHECK-NEXT:   wire c_x;
// CHECK-NEXT:   wire c_y;
// CHECK-NEXT:   Child c (
// CHECK-NEXT:     .x(c_x),
// CHECK-NEXT:     .y(c_y)
// CHECK-NEXT:   );
// CHECK-NEXT: endmodule
// CHECK-NOT:  module
ostrel.design @d {
  ostrel.container sym @Child {
    %x = ostrel.port.input sym @x : i1
    %y = ostrel.port.output sym @y : i1
    %w, %w.out = ostrel.wire.input @w : i1
  }
  ostrel.container sym @Top top_level {
    %c = ostrel.container.instance @c, <@d::@Child>
  }
  ostrel.class sym @Spare {}
}
