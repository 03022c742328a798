// RUN: ostrel-opt %s | FileCheck %s

// CHECK-LABEL: ostrel.design @empty {
// CHECK-NEXT: }
ostrel.design @empty {}

// CHECK-LABEL: ostrel.design @extra attributes {foo = 1 : i32} {
ostrel.design @extra attributes {foo = 1 : i32} {}

// CHECK-LABEL: ostrel.design @private_design
// CHECK-NOT: attributes
ostrel.design @private_design attributes {sym_name = "private_design"} {}
