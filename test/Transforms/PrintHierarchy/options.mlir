// The options choose what is drawn: `root` a unit and what is below it,
// `depth` the levels of instances below the root (or below the units that
// nothing instantiates, top-level containers included), `ports=false` the
// units without their ports, `rankdir=LR` a left-to-right layout. The graph
// goes to standard error. A depth that draws no level is an error (the
// option left out draws every level), as are an unknown layout and a root
// that names no unit: one line naming the flag, no output, exit status 1.

// RUN: ostrel-opt %s --ostrel-print-hierarchy=root=Mid -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=ROOT
// RUN: ostrel-opt %s '--ostrel-print-hierarchy=root=@Stage depth=1' -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=ROOT-DEPTH
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=depth=0 2>&1 \
// RUN:   | FileCheck %s --check-prefix=DEPTH0 --match-full-lines
// RUN: ostrel-opt %s '--ostrel-print-hierarchy=depth=1 ports=false rankdir=LR' -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=UNITS
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=rankdir=BT 2>&1 \
// RUN:   | FileCheck %s --check-prefix=RANKDIR --match-full-lines
// RUN: not ostrel-opt %s --ostrel-print-hierarchy=root=Nope 2>&1 \
// RUN:   | FileCheck %s --check-prefix=NOROOT --match-full-lines

// ROOT:      label="design @top";
// ROOT-NEXT: "top::Leaf" [label="{class @Leaf|in a : i32\l}"];
// ROOT-NEXT: "top::Mid" [label="{class @Mid}"];
// ROOT-NEXT: }
// ROOT-NEXT: "top::Mid" -> "top::Leaf" [label="2 instances"];
// ROOT-NEXT: }

// ROOT-DEPTH:      label="design @top";
// ROOT-DEPTH-NEXT: "top::Mid" [label="{class @Mid}"];
// ROOT-DEPTH-NEXT: "top::Stage" [label="{class @Stage}"];
// ROOT-DEPTH-NEXT: }
// ROOT-DEPTH-NEXT: "top::Stage" -> "top::Mid" [label="m"];
// ROOT-DEPTH-NEXT: }

// DEPTH0:      error: --ostrel-print-hierarchy: depth must be at least 1, not 0
// DEPTH0-EMPTY:

// UNITS:      node [shape=record];
// UNITS-NEXT: rankdir=LR;
// UNITS-NEXT: subgraph "cluster_top" {
// UNITS-NEXT: label="design @top";
// UNITS-NEXT: "top::Leaf" [label="{class @Leaf}"];
// UNITS-NEXT: "top::Stage" [label="{class @Stage}"];
// UNITS-NEXT: "top::Core" [label="{container @Core top_level}", style=bold];
// UNITS-NEXT: "top::Spare" [label="{class @Spare}"];
// UNITS-NEXT: }
// UNITS-NEXT: "top::Core" -> "top::Stage" [label="s"];
// UNITS-NEXT: "top::Core" -> "top::Leaf" [label="l"];
// UNITS-NEXT: }

// RANKDIR:      error: --ostrel-print-hierarchy: rankdir must be TB or LR, not 'BT'
// RANKDIR-EMPTY:
// NOROOT:      error: --ostrel-print-hierarchy: no class or container is named @Nope
// NOROOT-EMPTY:

ostrel.design @top {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i32
  }
  ostrel.class sym @Mid {
    %l0 = ostrel.instance @l0, <@top::@Leaf>
    %l1 = ostrel.instance @l1, <@top::@Leaf>
  }
  ostrel.class sym @Stage {
    %m = ostrel.instance @m, <@top::@Mid>
  }
  ostrel.container sym @Core top_level {
    %s = ostrel.instance @s, <@top::@Stage>
    %l = ostrel.instance @l, <@top::@Leaf>
  }
  ostrel.class sym @Spare {}
}
