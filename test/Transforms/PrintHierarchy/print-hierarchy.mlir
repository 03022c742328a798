// RUN: ostrel-opt %s --split-input-file --allow-unregistered-dialect \
// RUN:   --ostrel-print-hierarchy -o /dev/null 2>&1 | FileCheck %s

// Classes and containers are record nodes headed by their declaration; each
// instance is an edge from the unit holding it, labelled with its name. Two
// instances of one class in one unit are one edge, labelled with their
// count.

// CHECK-LABEL: digraph "ostrel" {
// CHECK-NEXT:    node [shape=record];
// CHECK-NEXT:    subgraph "cluster_top" {
// CHECK-NEXT:      label="design @top";
// CHECK-NEXT:      "top::Adder" [label="{class \"adder\" @Adder}"];
// CHECK-NEXT:      "top::Regs" [label="{container @Regs}"];
// CHECK-NEXT:      "top::Stage" [label="{class @Stage}"];
// CHECK-NEXT:      "top::Core" [label="{container \"core\" @Core top_level}", style=bold];
// CHECK-NEXT:    }
// CHECK-NEXT:    "top::Stage" -> "top::Adder" [label="2 instances"];
// CHECK-NEXT:    "top::Stage" -> "top::Regs" [label="regs"];
// CHECK-NEXT:    "top::Core" -> "top::Stage" [label="stage"];
// CHECK-NEXT:  }
ostrel.design @top {
  ostrel.class "adder" sym @Adder {}
  ostrel.container sym @Regs {}
  ostrel.class sym @Stage {
    %lo = ostrel.instance @lo, <@top::@Adder>
    %hi = ostrel.instance @hi, <@top::@Adder>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    // Paths are not instances: no edge.
    %p = ostrel.path [#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
  }
  ostrel.container "core" sym @Core top_level {
    %stage = ostrel.instance @stage, <@top::@Stage>
  }
}

// -----

// Ports are the fields under the declaration, in block order, with their
// direction, name hint and data type; wires are internal and left out.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         "top::Unit" [label="{class @Unit|in a : i32\l|out sum : i32\l|in ref : !ostrel.portref\<in i1\>\l|out q : tensor\<4xi8\>\l}"];
// CHECK-NEXT:    "top::Bare" [label="{container @Bare}"];
ostrel.design @top {
  ostrel.class sym @Unit {
    %a = ostrel.port.input "a" sym @a : i32
    %t, %t.out = ostrel.wire.input @t : i32
    %sum = ostrel.port.output "sum" sym @sum : i32
    %ref = ostrel.port.input sym @ref : !ostrel.portref<in i1>
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %o = ostrel.wire.output @o, %a.val : i32
    %q = ostrel.port.output "q" sym @q_sym : tensor<4xi8>
  }
  ostrel.container sym @Bare {}
}

// -----

// A container inside a class is a node of its own; an instance nested in an
// operation of a unit's body starts at that unit.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         "top::Outer" [label="{class @Outer}"];
// CHECK-NEXT:    "top::Inner" [label="{container @Inner}"];
// CHECK-NEXT:    "top::Leaf" [label="{class @Leaf}"];
// CHECK-NEXT:  }
// CHECK-NEXT:  "top::Inner" -> "top::Leaf" [label="leaf"];
// CHECK-NEXT:  "top::Outer" -> "top::Inner" [label="inner"];
// CHECK-NEXT:  "top::Outer" -> "top::Leaf" [label="deep"];
// CHECK-NEXT: }
ostrel.design @top {
  ostrel.class sym @Outer {
    ostrel.container sym @Inner {
      %leaf = ostrel.instance @leaf, <@top::@Leaf>
    }
    %inner = ostrel.container.instance @inner, <@top::@Inner>
    "test.region"() ({
      %deep = ostrel.instance @deep, <@top::@Leaf>
    }) : () -> ()
  }
  ostrel.class sym @Leaf {}
}

// -----

// Each design is a cluster; an instance of a unit of another design is an
// edge between the clusters, to the unit of the design it names even where
// its own design has a unit of that name. An empty design is an empty
// cluster.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         subgraph "cluster_lib" {
// CHECK-NEXT:      label="design @lib";
// CHECK-NEXT:      "lib::Adder" [label="{class @Adder}"];
// CHECK-NEXT:    }
// CHECK-NEXT:    subgraph "cluster_app" {
// CHECK-NEXT:      label="design @app";
// CHECK-NEXT:      "app::Adder" [label="{class @Adder}"];
// CHECK-NEXT:      "app::Main" [label="{class @Main}"];
// CHECK-NEXT:    }
// CHECK-NEXT:    subgraph "cluster_empty" {
// CHECK-NEXT:      label="design @empty";
// CHECK-NEXT:    }
// CHECK-NEXT:    "app::Main" -> "lib::Adder" [label="shared"];
// CHECK-NEXT:    "app::Main" -> "app::Adder" [label="local"];
// CHECK-NEXT:  }
ostrel.design @lib {
  ostrel.class sym @Adder {}
}
ostrel.design @app {
  ostrel.class sym @Adder {}
  ostrel.class sym @Main {
    %shared = ostrel.instance @shared, <@lib::@Adder>
    %local = ostrel.instance @local, <@app::@Adder>
  }
}
ostrel.design @empty {}

// -----

// Characters that structure a record label or end a string are escaped.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         "top::Odd" [label="{class \"a\{b\}\|\<c\>\"d\" @Odd}"];
ostrel.design @top {
  ostrel.class "a{b}|<c>\"d" sym @Odd {}
}

// -----

// Instances in the design's body, outside every unit, are drawn from a box
// of the design itself, merged like any others.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         "top::A" [label="{class @A}"];
// CHECK:         "top::C" [label="{container @C top_level}", style=bold];
// CHECK-NEXT:  }
// CHECK-NEXT:  "top" [shape=box, style=solid, label="design @top"];
// CHECK-NEXT:  "top" -> "top::A" [label="2 instances"];
// CHECK-NEXT:  "top" -> "top::C" [label="c"];
// CHECK-NEXT: }
ostrel.design @top {
  ostrel.class sym @A {}
  %a = ostrel.instance @a, <@top::@A>
  %b = ostrel.instance @b, <@top::@A>
  ostrel.container sym @C top_level {}
  %c = ostrel.container.instance @c, <@top::@C>
}
