// RUN: ostrel-opt %s --split-input-file --ostrel-print-hierarchy \
// RUN:   -o /dev/null 2>&1 | FileCheck %s

// Node and cluster IDs never meet: the designs of each nested module get a
// prefix of their own, and each instance's edge ends in the module that
// holds it, so two designs `@top` are two clusters.

// CHECK-LABEL: digraph "ostrel" {
// CHECK-NEXT:    node [shape=record];
// CHECK-NEXT:    subgraph "cluster_1/top" {
// CHECK-NEXT:      label="design @top (module 1)";
// CHECK-NEXT:      "1/top::A" [label="{class @A}"];
// CHECK-NEXT:      "1/top::Top" [label="{container @Top top_level}", style=bold];
// CHECK-NEXT:    }
// CHECK-NEXT:    subgraph "cluster_2/top" {
// CHECK-NEXT:      label="design @top (module 2)";
// CHECK-NEXT:      "2/top::B" [label="{class @B}"];
// CHECK-NEXT:      "2/top::Top" [label="{container @Top top_level}", style=bold];
// CHECK-NEXT:    }
// CHECK-NEXT:    "1/top::Top" -> "1/top::A" [label="a"];
// CHECK-NEXT:    "2/top::Top" -> "2/top::B" [label="b"];
// CHECK-NEXT:  }
module {
  ostrel.design @top {
    ostrel.class sym @A {}
    ostrel.container sym @Top top_level {
      %a = ostrel.instance @a, <@top::@A>
    }
  }
}
module {
  ostrel.design @top {
    ostrel.class sym @B {}
    ostrel.container sym @Top top_level {
      %b = ostrel.instance @b, <@top::@B>
    }
  }
}

// -----

// `::`, `/` and `%` inside a name are percent-encoded in IDs, so a design
// `@"a::b"` with a class `@c` and a design `@a` with a class `@"b::c"` are
// two nodes; labels show the names as written.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         subgraph "cluster_a%3A%3Ab" {
// CHECK-NEXT:      label="design @a::b";
// CHECK-NEXT:      "a%3A%3Ab::c" [label="{class @c}"];
// CHECK:         subgraph "cluster_a" {
// CHECK-NEXT:      label="design @a";
// CHECK-NEXT:      "a::b%3A%3Ac" [label="{class @b::c}"];
// CHECK-NEXT:      "a::x%2Fy%253A" [label="{class @x/y%3A}"];
// CHECK-NEXT:    }
// CHECK-NEXT:    "a::b%3A%3Ac" -> "a%3A%3Ab::c" [label="i"];
ostrel.design @"a::b" {
  ostrel.class sym @c {}
}
ostrel.design @a {
  ostrel.class sym @"b::c" {
    %i = ostrel.instance @i, <@"a::b"::@c>
  }
  ostrel.class sym @"x/y%3A" {}
}

// -----

// In record labels a backslash is always text: display names holding `\|`,
// `\{` or `\l` keep their backslash (doubled) and the structure character
// is escaped on its own.

// CHECK-LABEL: digraph "ostrel" {
// CHECK:         "d::A" [label="{class \"x\\\|y\\\{z\\l\" @A|in p\\\}q\\ : i32\l}"];
ostrel.design @d {
  ostrel.class "x\\|y\\{z\\l" sym @A {
    %p = ostrel.port.input "p\\}q\\" sym @p : i32
  }
}
