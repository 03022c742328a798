// RUN: ostrel-translate --export-verilog --split-input-file %s | FileCheck %s

// A design in a module nested in a unit is a namespace of its own: its
// units of the same names as outer ones (@top::@B, @top::@Top) are other
// units, each written once, and the outer @Top places the outer @B, whose
// ports are not the inner @B's. The unit holding the module is written
// without it. Module names stay unique over the file.
// CHECK-LABEL: module B (
// CHECK-NEXT:    input  wire [3:0] a,
// CHECK-NEXT:    output wire [3:0] y
// CHECK-NEXT:  );
// CHECK-NEXT:    assign y = a;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Top (
// CHECK-NEXT:    input  wire [3:0] p,
// CHECK-NEXT:    output wire [3:0] q
// CHECK-NEXT:  );
// CHECK-NEXT:    wire [3:0] b_a;
// CHECK-NEXT:    wire [3:0] b_y;
// CHECK-NEXT:    B b (
// CHECK-NEXT:      .a(b_a),
// CHECK-NEXT:      .y(b_y)
// CHECK-NEXT:    );
// CHECK-NEXT:    assign b_a = p;
// CHECK-NEXT:    assign q = b_y;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module B_1 (
// CHECK-NEXT:    input  wire [1:0] z
// CHECK-NEXT:  );
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Top_1;
// CHECK-NEXT:    wire [1:0] b_z;
// CHECK-NEXT:    B_1 b (
// CHECK-NEXT:      .z(b_z)
// CHECK-NEXT:    );
// CHECK-NEXT:  endmodule
// CHECK-NOT:   module
ostrel.design @top {
  ostrel.class sym @B {
    %a = ostrel.port.input sym @a : i4
    %y = ostrel.port.output sym @y : i4
    %a.v = ostrel.port.read %a : !ostrel.portref<in i4>
    ostrel.port.write %y, %a.v : !ostrel.portref<out i4>
    builtin.module {
      ostrel.design @top {
        ostrel.class sym @B {
          %z = ostrel.port.input sym @z : i2
        }
        ostrel.container sym @Top top_level {
          %b = ostrel.instance @b, <@top::@B>
        }
      }
    }
  }
  ostrel.container sym @Top top_level {
    %p = ostrel.port.input sym @p : i4
    %q = ostrel.port.output sym @q : i4
    %b = ostrel.instance @b, <@top::@B>
    %b.a = ostrel.get_port %b, @a : !ostrel.scoperef<@top::@B> -> !ostrel.portref<in i4>
    %b.y = ostrel.get_port %b, @y : !ostrel.scoperef<@top::@B> -> !ostrel.portref<out i4>
    %p.v = ostrel.port.read %p : !ostrel.portref<in i4>
    ostrel.port.write %b.a, %p.v : !ostrel.portref<in i4>
    %y.v = ostrel.port.read %b.y : !ostrel.portref<out i4>
    ostrel.port.write %q, %y.v : !ostrel.portref<out i4>
  }
}

// -----

// Designs in nested modules are exported like those at the top, in text
// order, each by its own roots: the top-level containers of one, the units
// nothing places of the other. A path of two steps inside the nested
// module is routed as anywhere else: @Mid gets the port `Mid.leaf.x`.
// CHECK-LABEL: module Outer;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Leaf (
// CHECK-NEXT:    input  wire x
// CHECK-NEXT:  );
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Mid (
// CHECK-NEXT:    input  wire Mid_leaf_x
// CHECK-NEXT:  );
// CHECK-NEXT:    wire leaf_x;
// CHECK-NEXT:    Leaf leaf (
// CHECK-NEXT:      .x(leaf_x)
// CHECK-NEXT:    );
// CHECK-NEXT:    assign leaf_x = Mid_leaf_x;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Inner (
// CHECK-NEXT:    input  wire v
// CHECK-NEXT:  );
// CHECK-NEXT:    wire mid_Mid_leaf_x;
// CHECK-NEXT:    Mid mid (
// CHECK-NEXT:      .Mid_leaf_x(mid_Mid_leaf_x)
// CHECK-NEXT:    );
// CHECK-NEXT:    assign mid_Mid_leaf_x = v;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Loose;
// CHECK-NEXT:  endmodule
// CHECK-EMPTY:
// CHECK-NEXT:  module Deepest;
// CHECK-NEXT:  endmodule
// CHECK-NOT:   module
ostrel.design @outer {
  ostrel.container sym @Outer top_level {}
}
builtin.module {
  ostrel.design @inner {
    ostrel.container sym @Leaf {
      %x = ostrel.port.input sym @x : i1
    }
    ostrel.container sym @Mid {
      %leaf = ostrel.container.instance @leaf, <@inner::@Leaf>
    }
    ostrel.container sym @Inner top_level {
      %v = ostrel.port.input sym @v : i1
      %mid = ostrel.container.instance @mid, <@inner::@Mid>
      %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@inner::@Mid>>,
                        #ostrel.step<child, @leaf : !ostrel.scoperef<@inner::@Leaf>>]
      %x = ostrel.get_port %p, @x : !ostrel.scoperef<@inner::@Leaf> -> !ostrel.portref<in i1>
      %v.v = ostrel.port.read %v : !ostrel.portref<in i1>
      ostrel.port.write %x, %v.v : !ostrel.portref<in i1>
    }
  }
  ostrel.design @loose {
    ostrel.class sym @Loose {}
  }
  builtin.module {
    ostrel.design @deepest {
      ostrel.class sym @Deepest {}
    }
  }
}
