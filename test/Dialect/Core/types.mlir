// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s

// CHECK-LABEL: "test.scope_refs"
// CHECK-SAME: named = !ostrel.scoperef<@Top::@Inst>
// CHECK-SAME: opaque = !ostrel.scoperef}
"test.scope_refs"() {opaque = !ostrel.scoperef,
                     named = !ostrel.scoperef<@Top::@Inst>} : () -> ()

// A quoted direction reads like the keyword and prints as the keyword.
// CHECK-LABEL: "test.port_refs"
// CHECK-SAME: in = !ostrel.portref<in i32>
// CHECK-SAME: nested = !ostrel.portref<out !ostrel.portref<in i1>>
// CHECK-SAME: out = !ostrel.portref<out i1>
// CHECK-SAME: quoted = !ostrel.portref<in i32>
// CHECK-SAME: scope = !ostrel.portref<out !ostrel.scoperef>
"test.port_refs"() {in = !ostrel.portref<in i32>,
                    out = !ostrel.portref<out i1>,
                    quoted = !ostrel.portref<"in" i32>,
                    scope = !ostrel.portref<out !ostrel.scoperef>,
                    nested = !ostrel.portref<out !ostrel.portref<in i1>>} : () -> ()

// CHECK-LABEL: "test.siblings"
// CHECK-SAME: clock = !quon.clock
// CHECK-SAME: value = !tamb.value<i32>
"test.siblings"() {clock = !quon.clock, value = !tamb.value<i32>} : () -> ()
