// The pass runs on the module, once for all its designs: nested under a
// design, where one instance per design would write the same output at
// once, it is refused with the pass's flag, exit status 1 and no output.
// RUN: not ostrel-opt %s \
// RUN:   --pass-pipeline='builtin.module(ostrel.design(ostrel-print-hierarchy))' \
// RUN:   > %t.out 2> %t.err
// RUN: FileCheck %s --check-prefix=NESTED --input-file=%t.err
// RUN: count 0 < %t.out

// The graph goes to standard error and the IR alone to standard output.
// RUN: ostrel-opt %s --ostrel-print-hierarchy 2> %t.dot | FileCheck %s --check-prefix=IR
// RUN: FileCheck %s --check-prefix=DOT --input-file=%t.dot

// On the nested modules of a module, in parallel, each graph is written
// whole.
// RUN: ostrel-opt %s --mlir-disable-threading=false \
// RUN:   --pass-pipeline='builtin.module(builtin.module(ostrel-print-hierarchy))' \
// RUN:   -o /dev/null 2>&1 | FileCheck %s --check-prefix=MODULES

// NESTED:      error: Can't add pass 'ostrel-print-hierarchy' restricted to 'builtin.module' on a PassManager intended to run on 'ostrel.design', did you intend to nest?
// NESTED-NOT:  CheckDesign
// NESTED-NOT:  PrintHierarchy

// IR:     ostrel.design @top
// IR-NOT: digraph
// IR-NOT: subgraph

// DOT:      digraph "ostrel" {
// DOT:        "1/top::A" [label="{class @A}"];
// DOT:        "2/top::A" [label="{class @A}"];

// MODULES:         digraph "ostrel" {
// MODULES-NEXT:      node [shape=record];
// MODULES-NEXT:      subgraph "cluster_top" {
// MODULES-NEXT:        label="design @top";
// MODULES-NEXT:        "top::A" [label="{class @A}"];
// MODULES-NEXT:      }
// MODULES-NEXT:    }
// MODULES-NEXT:    digraph "ostrel" {
// MODULES-NEXT:      node [shape=record];
// MODULES-NEXT:      subgraph "cluster_top" {
// MODULES-NEXT:        label="design @top";
// MODULES-NEXT:        "top::A" [label="{class @A}"];
// MODULES-NEXT:      }
// MODULES-NEXT:    }
// MODULES-NOT:     digraph

module {
  ostrel.design @top {
    ostrel.class sym @A {}
  }
}
module {
  ostrel.design @top {
    ostrel.class sym @A {}
  }
}
