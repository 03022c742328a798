// An instance may have any scope reference as its result type. The custom
// form writes the type only when it is not the scope reference naming the
// target, so both kinds read back unchanged. Found by fuzzing.
// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s

ostrel.design @top {
  ostrel.class sym @A {
  }
  ostrel.class sym @B {
    // CHECK: %a = ostrel.instance @a, <@top::@A> : !ostrel.scoperef{{$}}
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>, targetName = #brell.inner_ref<@top::@A>}> : () -> !ostrel.scoperef
    // CHECK: %b = ostrel.instance @b, <@top::@A> : !ostrel.scoperef<@top::@B> {note}
    %b = ostrel.instance @b, <@top::@A> : !ostrel.scoperef<@top::@B> {note}
    // CHECK: %c = ostrel.instance @c, <@top::@A>{{$}}
    %c = ostrel.instance @c, <@top::@A> : !ostrel.scoperef<@top::@A>
    "test.use"(%a, %b, %c) : (!ostrel.scoperef, !ostrel.scoperef<@top::@B>, !ostrel.scoperef<@top::@A>) -> ()
  }
}
