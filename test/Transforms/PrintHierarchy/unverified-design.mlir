// A design without a name (unverified IR) is left out of the view; the
// other designs are drawn as usual.

// RUN: ostrel-opt %s --mlir-very-unsafe-disable-verifier-on-parsing --verify-each=false \
// RUN:   --ostrel-print-hierarchy=output=- -o /dev/null 2>&1 | FileCheck %s

// CHECK:     digraph "ostrel" {
// CHECK-NOT: cluster_"
// CHECK:     subgraph "cluster_top" {
// CHECK:       "top::A"
// CHECK-NOT: subgraph
// CHECK:     }

"ostrel.design"() ({
  ostrel.class sym @Hidden {}
}) : () -> ()
ostrel.design @top {
  ostrel.class sym @A {}
}
