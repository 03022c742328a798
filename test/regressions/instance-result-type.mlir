// An instance verifies with any scope reference as its result type, but the
// custom form does not write the type: reading it back gives the scope
// reference of the target, here `!ostrel.scoperef<@top::@A>` in place of the
// opaque one, and a use that spells out the old type no longer matches.
// Found by ostrel-mutate-fuzzer and ostrel-bytecode-fuzzer. Expected to fail
// until such an instance is rejected or its type is printed.
// XFAIL: *
// RUN: %ostrel-opt-plain %s --allow-unregistered-dialect | %ostrel-opt-plain --allow-unregistered-dialect

ostrel.design @top {
  ostrel.class sym @A {
  }
  ostrel.class sym @B {
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>, targetName = #brell.inner_ref<@top::@A>}> : () -> !ostrel.scoperef
    "test.use"(%a) : (!ostrel.scoperef) -> ()
  }
}
