// RUN: ostrel-opt %s -split-input-file -verify-diagnostics

// Inner-reference users outside every design are verified against the
// nearest enclosing module, with the messages a design's users get.

// expected-error @+1 {{'ostrel.instance' op '#brell.inner_ref<@nope::@Nope>' does not exist}}
%a = ostrel.instance @a, <@nope::@Nope>

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %in = ostrel.port.input "in" sym @in : i32
  }
}
func.func @f() {
  %a = ostrel.instance @a, <@top::@A>
  // expected-error @+1 {{'ostrel.get_port' op port '@missing' does not exist in @A}}
  %p = ostrel.get_port %a, @missing : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
  return
}

// -----

// A nested module is a namespace of its own: the design of the outer module
// is not visible inside it.
ostrel.design @top {
  ostrel.class sym @A {}
}
module {
  ostrel.design @inner {
    ostrel.class sym @B {}
  }
  %b = ostrel.instance @b, <@inner::@B>
  // expected-error @+1 {{'ostrel.instance' op '#brell.inner_ref<@top::@A>' does not exist}}
  %a = ostrel.instance @a, <@top::@A>
}
