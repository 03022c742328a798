// Inside a method, code is ordered: the generic passes keep every write in
// its place. A read is pure (the value a port carries), so cse may merge
// equal reads; the writes between them stay.

// RUN: ostrel-opt %s --topological-sort --loop-invariant-code-motion \
// RUN:   --control-flow-sink --sccp | FileCheck %s --check-prefix=KEEP
// RUN: ostrel-opt %s --cse | FileCheck %s --check-prefix=CSE

// KEEP-LABEL: ostrel.method @m(
// KEEP-NEXT:    %[[A:.+]] = ostrel.port.read %p
// KEEP-NEXT:    ostrel.port.write %p, %x
// KEEP-NEXT:    %[[B:.+]] = ostrel.port.read %p
// KEEP-NEXT:    ostrel.port.write %p, %y
// KEEP-NEXT:    ostrel.port.write %p, %x
// KEEP-NEXT:    ostrel.return %[[A]], %[[B]]

// CSE-LABEL: ostrel.method @m(
// CSE-NEXT:    %[[A:.+]] = ostrel.port.read %p
// CSE-NEXT:    ostrel.port.write %p, %x
// CSE-NEXT:    ostrel.port.write %p, %y
// CSE-NEXT:    ostrel.port.write %p, %x
// CSE-NEXT:    ostrel.return %[[A]], %[[A]]
ostrel.design @top {
  ostrel.class sym @C {
    ostrel.method @m(%p: !ostrel.portref<out i32>, %x: i32, %y: i32) -> (i32, i32) {
      %a = ostrel.port.read %p : !ostrel.portref<out i32>
      ostrel.port.write %p, %x : !ostrel.portref<out i32>
      %b = ostrel.port.read %p : !ostrel.portref<out i32>
      ostrel.port.write %p, %y : !ostrel.portref<out i32>
      ostrel.port.write %p, %x : !ostrel.portref<out i32>
      ostrel.return %a, %b : i32, i32
    }
  }
}
