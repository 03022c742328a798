// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s

// CHECK-LABEL: ostrel.design @top {
ostrel.design @top {
  // CHECK-NEXT: ostrel.class sym @Adder {
  // CHECK-NEXT: }
  ostrel.class sym @Adder {}

  // CHECK: ostrel.class "display" sym @Named attributes {foo = 1 : i64} {
  ostrel.class "display" sym @Named attributes {foo = 1} {
    // A container inside a class is accepted.
    // CHECK: ostrel.container sym @Inner {
    ostrel.container sym @Inner {}
  }

  // CHECK: ostrel.container sym @Core top_level {
  ostrel.container sym @Core top_level {}
  // CHECK: ostrel.container "shown" sym @Plain {
  ostrel.container "shown" sym @Plain {}
  // A container body is a graph region as well.
  // CHECK: ostrel.container sym @Wired {
  // CHECK-NEXT: "test.use"(%wired) : (!ostrel.scoperef<@top::@Adder>) -> ()
  // CHECK-NEXT: %wired = ostrel.instance @wired, <@top::@Adder>
  ostrel.container sym @Wired {
    "test.use"(%w) : (!ostrel.scoperef<@top::@Adder>) -> ()
    %w = ostrel.instance @wired, <@top::@Adder>
  }
  // The full attribute form of an inner symbol reads like the short form.
  // CHECK: ostrel.class sym @Full {
  ostrel.class sym #brell.inner_sym<@Full> {}

  // CHECK-LABEL: ostrel.class sym @User {
  ostrel.class sym @User {
    // A use may come before the operation that defines it in a graph region.
    // CHECK: "test.use"(%adder, %core, %parent.adder)
    "test.use"(%adder, %core, %p) : (!ostrel.scoperef<@top::@Adder>, !ostrel.scoperef<@top::@Core>, !ostrel.scoperef<@top::@Adder>) -> ()
    // CHECK: %adder = ostrel.instance @adder, <@top::@Adder>{{$}}
    %adder = ostrel.instance @adder, <@top::@Adder>
    // CHECK: %core = ostrel.container.instance @core, <@top::@Core> {note = "kept"}
    %core = ostrel.container.instance @core, <@top::@Core> {note = "kept"}
    // CHECK: %parent.adder = ostrel.path [#ostrel.step<parent : !ostrel.scoperef> : !ostrel.scoperef, #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>> : !ostrel.scoperef<@top::@Adder>]
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
    // CHECK: %parent.parent.core = ostrel.path
    %q = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @core : !ostrel.scoperef<@top::@Core>>]
    // An instance in a container, and one inside an unknown operation: no
    // parent rule applies.
    // CHECK: %x = ostrel.instance @x, <@other::@Remote>
    "test.region"() ({
      %x = ostrel.instance @x, <@other::@Remote>
    }) : () -> ()
  }
}

// Inner references into another design of the same module resolve.
// CHECK-LABEL: ostrel.design @other {
ostrel.design @other {
  ostrel.class sym @Remote {}
  ostrel.class sym @Local {
    // CHECK: %a = ostrel.instance @a, <@top::@Adder>
    %a = ostrel.instance @a, <@top::@Adder>
    // CHECK: %top = ostrel.container.instance @top, <@top::@Core>
    %top = ostrel.container.instance @top, <@top::@Core>
  }
}

// A user outside every design resolves against the designs of its module.
// CHECK-LABEL: func.func @outside
func.func @outside() {
  // CHECK: %remote = ostrel.instance @remote, <@other::@Remote>
  %remote = ostrel.instance @remote, <@other::@Remote>
  return
}

// An instance may have any scope reference as its result type. The custom
// form writes the type only when it is not the scope reference naming the
// target, so both kinds read back unchanged. Found by fuzzing.
// CHECK-LABEL: ostrel.design @result_types {
ostrel.design @result_types {
  ostrel.class sym @A {
  }
  ostrel.class sym @B {
    // CHECK: %a = ostrel.instance @a, <@result_types::@A> : !ostrel.scoperef{{$}}
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>, targetName = #brell.inner_ref<@result_types::@A>}> : () -> !ostrel.scoperef
    // CHECK: %b = ostrel.instance @b, <@result_types::@A> : !ostrel.scoperef<@result_types::@B> {note}
    %b = ostrel.instance @b, <@result_types::@A> : !ostrel.scoperef<@result_types::@B> {note}
    // CHECK: %c = ostrel.instance @c, <@result_types::@A>{{$}}
    %c = ostrel.instance @c, <@result_types::@A> : !ostrel.scoperef<@result_types::@A>
    "test.use"(%a, %b, %c) : (!ostrel.scoperef, !ostrel.scoperef<@result_types::@B>, !ostrel.scoperef<@result_types::@A>) -> ()
  }
}
