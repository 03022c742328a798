// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s

// CHECK-LABEL: "test.steps"
// CHECK-SAME: child = #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>
// CHECK-SAME: parent = #ostrel.step<parent : !ostrel.scoperef>
// CHECK-SAME: quoted = #ostrel.step<parent : !ostrel.scoperef>
"test.steps"() {parent = #ostrel.step<parent : !ostrel.scoperef>,
                child = #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>,
                quoted = #ostrel.step<"parent" : !ostrel.scoperef>} : () -> ()

// Inner symbols and references in their full attribute forms. A list of
// one public symbol on field 0 is the short form; one on another field or
// of another visibility stays a list.
// CHECK-LABEL: "test.inner"
// CHECK-SAME: field1 = #brell.inner_sym<[<@y, 1, public>]>
// CHECK-SAME: fields = #brell.inner_sym<[<@a, 0, public>, <@b, 1, private>]>
// CHECK-SAME: listed = #brell.inner_sym<@x>
// CHECK-SAME: none = #brell.inner_sym<[]>
// CHECK-SAME: private = #brell.inner_sym<[<@x, 0, private>]>
// CHECK-SAME: ref = #brell.inner_ref<@top::@A>
// CHECK-SAME: sym = #brell.inner_sym<@x>
"test.inner"() {sym = #brell.inner_sym<@x>,
                fields = #brell.inner_sym<[<@b, 1, private>, <@a, 0, public>]>,
                field1 = #brell.inner_sym<[<@y, 1, public>]>,
                listed = #brell.inner_sym<[<@x, 0, public>]>,
                none = #brell.inner_sym<[]>,
                private = #brell.inner_sym<[<@x, 0, private>]>,
                ref = #brell.inner_ref<@top::@A>} : () -> ()

// An inner reference is read name by name; the two colons may be apart, as
// in any symbol reference, and the names quoted.
// CHECK-LABEL: "test.inner_refs"
// CHECK-SAME: commented = #brell.inner_ref<@top::@A>
// CHECK-SAME: quoted = #brell.inner_ref<@"a b"::@"c::d">
// CHECK-SAME: spaced = #brell.inner_ref<@top::@A>
// CHECK-SAME: type = !ostrel.scoperef<@top::@A>
"test.inner_refs"() {spaced = #brell.inner_ref< @top : : @A >,
                     commented = #brell.inner_ref<@top: // a comment
                                                  :@A>,
                     quoted = #brell.inner_ref<@"a b"::@"c::d">,
                     type = !ostrel.scoperef<@top
                                             ::@A>} : () -> ()
