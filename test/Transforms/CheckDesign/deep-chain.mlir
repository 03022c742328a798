// A chain of instances 100,000 classes deep, closed into one cycle: the
// passes follow it with their own work lists, not the C++ stack.

// RUN: %python %S/Inputs/deep-chain.py 100000 > %t.mlir
// RUN: not ostrel-opt %t.mlir --ostrel-check -o /dev/null 2>&1 | FileCheck %s --check-prefix=CHECK-PASS
// RUN: ostrel-opt %t.mlir --ostrel-remove-unused | FileCheck %s --check-prefix=REMOVE
// RUN: ostrel-opt %t.mlir '--ostrel-print-hierarchy=root=C0 ports=false' -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=DOT

// The cycle is reported once, on the first of its instances, all the way
// round; nothing is unused.
// CHECK-PASS: error: instantiation cycle: @C0 -> @C1 -> @C2 -> {{.*}} -> @C99998 -> @C99999 -> @C0{{$}}
// CHECK-PASS-NOT: error
// CHECK-PASS-NOT: warning

// REMOVE: ostrel.class sym @C99999 {

// DOT: "d::C99999" -> "d::C0" [label="i99999"];
