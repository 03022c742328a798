// With `depth` and no `root`, units reached only along a cycle that no start
// leads into are starts of their own (in text order), so none is lost.

// RUN: ostrel-opt %s --ostrel-print-hierarchy=depth=1 -o /dev/null 2>&1 | FileCheck %s

// CHECK:      "top::L1" [label="{class @L1}"];
// CHECK-NEXT: "top::L2" [label="{class @L2}"];
// CHECK-NEXT: "top::Solo" [label="{class @Solo}"];
// CHECK-NEXT: }
// CHECK-NEXT: "top::L1" -> "top::L2" [label="a"];
// CHECK-NEXT: }

ostrel.design @top {
  ostrel.class sym @L1 {
    %a = ostrel.instance @a, <@top::@L2>
  }
  ostrel.class sym @L2 {
    %b = ostrel.instance @b, <@top::@L1>
  }
  ostrel.class sym @Solo {}
}
