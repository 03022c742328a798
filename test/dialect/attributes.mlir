// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s

// CHECK-LABEL: "test.steps"
// CHECK-SAME: child = #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>
// CHECK-SAME: parent = #ostrel.step<parent : !ostrel.scoperef>
// CHECK-SAME: quoted = #ostrel.step<parent : !ostrel.scoperef>
"test.steps"() {parent = #ostrel.step<parent : !ostrel.scoperef>,
                child = #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>,
                quoted = #ostrel.step<"parent" : !ostrel.scoperef>} : () -> ()

// Inner symbols and references in their full attribute forms.
// CHECK-LABEL: "test.inner"
// CHECK-SAME: fields = #brell.inner_sym<[<@a, 0, public>, <@b, 1, private>]>
// CHECK-SAME: none = #brell.inner_sym<[]>
// CHECK-SAME: ref = #brell.inner_ref<@top::@A>
// CHECK-SAME: sym = #brell.inner_sym<@x>
"test.inner"() {sym = #brell.inner_sym<@x>,
                fields = #brell.inner_sym<[<@b, 1, private>, <@a, 0, public>]>,
                none = #brell.inner_sym<[]>,
                ref = #brell.inner_ref<@top::@A>} : () -> ()
