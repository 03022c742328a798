// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

// expected-error @+1 {{unknown attribute `bogus` in dialect `ostrel`}}
"test.op"() {a = #ostrel.bogus} : () -> ()

// -----

// expected-error @+1 {{ostrel.step 'child' must specify an instance name}}
"test.op"() {a = #ostrel.step<child : !ostrel.scoperef>} : () -> ()

// -----

// expected-error @+1 {{ostrel.step 'parent' may not specify an instance name}}
"test.op"() {a = #ostrel.step<parent, @x : !ostrel.scoperef>} : () -> ()

// -----

// expected-error @+1 {{ostrel.step type must be an !ostrel.scoperef type}}
"test.op"() {a = #ostrel.step<parent : i32>} : () -> ()

// -----

// expected-error @+2 {{expected one of [parent, child] for path direction, got: up}}
// expected-error @+1 {{failed to parse PathStepAttr parameter 'direction' which is to be a `PathDirection`}}
"test.op"() {a = #ostrel.step<up : !ostrel.scoperef>} : () -> ()

// -----

// expected-error @+2 {{expected keyword for path direction}}
// expected-error @+1 {{failed to parse PathStepAttr parameter 'direction' which is to be a `PathDirection`}}
"test.op"() {a = #ostrel.step<@x : !ostrel.scoperef>} : () -> ()

// -----

// expected-error @+2 {{invalid kind of attribute specified}}
// expected-error @+1 {{failed to parse PathStepAttr parameter 'child' which is to be a `mlir::FlatSymbolRefAttr`}}
"test.op"() {a = #ostrel.step<child, @a::@b : !ostrel.scoperef>} : () -> ()

// -----

// expected-error @+2 {{expected non-function type}}
// expected-error @+1 {{failed to parse PathStepAttr parameter 'type' which is to be a `::mlir::Type`}}
"test.op"() {a = #ostrel.step<parent : >} : () -> ()

// -----

// expected-error @+1 {{unknown attribute `bogus` in dialect `brell`}}
"test.op"() {a = #brell.bogus} : () -> ()

// -----

// expected-error @+1 {{inner symbol cannot have an empty name}}
"test.op"() {a = #brell.inner_sym<@"">} : () -> ()

// -----

// expected-error @+1 {{expected @outer::@inner format}}
"test.op"() {a = #brell.inner_ref<@x>} : () -> ()

// -----

// expected-error @+1 {{expected @outer::@inner format}}
"test.op"() {a = #brell.inner_ref<@x::@y::@z>} : () -> ()

// -----

// expected-error @+1 {{expected nested symbol reference identifier}}
"test.op"() {a = #brell.inner_ref<@x::y>} : () -> ()

// -----

// expected-error @+1 {{expected nested symbol reference identifier}}
"test.op"() {a = #brell.inner_ref<@x::@y::>} : () -> ()

// -----

// A lone colon ends the reference: the `>` is missing at it.
// expected-error @+1 {{expected '>'}}
"test.op"() {a = #brell.inner_ref<@x:@y>} : () -> ()

// -----

// expected-error @+1 {{expected '>'}}
"test.op"() {a = #brell.inner_ref<@x::@y @z>} : () -> ()

// -----

// expected-error @+1 {{invalid kind of attribute specified}}
"test.op"() {a = #brell.inner_ref<"x">} : () -> ()

// -----

// An empty inner name has no textual form (it prints as an invalid
// symbol), so it is rejected wherever one is read: in an inner reference
// (either part), in a scope reference type, as a path step's child, as the
// name a port or variable access looks up, and as an inner symbol. The
// splits down to the end of the file are one case each. Found by fuzzing.
// The same names read from bytecode: Bytecode/inner-symbols.mlir.
ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty table name}}
    %a = ostrel.instance @a, <@""::@A>
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty inner name}}
    %a = ostrel.instance @a, <@top::@"">
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @m() {
      // expected-error @+1 {{inner reference cannot have an empty inner name}}
      ostrel.call <@top::@"">() : () -> ()
      ostrel.return
    }
  }
}

// -----

// An empty inner name (found by fuzzing).
// expected-error @+1 {{inner reference cannot have an empty table name}}
"ostrel.design"() <{sym_name = "top"}> ({}) {ref = #brell.inner_ref<@""::@"">} : () -> ()

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty table name}}
    ostrel.method @m(%s: !ostrel.scoperef<@""::@"">) {
      ostrel.return
    }
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{ostrel.step 'child' may not specify an empty instance name}}
    %p = ostrel.path [#ostrel.step<child, @"" : !ostrel.scoperef<@top::@A>>]
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    %in = ostrel.port.input "in" sym @in : i32
  }
  ostrel.class sym @B {
    %a = ostrel.instance @a, <@top::@A>
    // expected-error @+1 {{'ostrel.get_port' op requires a non-empty port name}}
    %p = ostrel.get_port %a, @"" : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    ostrel.var @v : memref<i32>
  }
  ostrel.class sym @B {
    %a = ostrel.instance @a, <@top::@A>
    // expected-error @+1 {{'ostrel.get_var' op requires a non-empty variable name}}
    %v = ostrel.get_var %a, @"" : !ostrel.scoperef<@top::@A> -> memref<i32>
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @A {
    // An access through an opaque scope looks nothing up, but its name must
    // still be printable.
    ostrel.method @m(%s: !ostrel.scoperef) {
      // expected-error @+1 {{'ostrel.get_port' op requires a non-empty port name}}
      %p = ostrel.get_port %s, @"" : !ostrel.scoperef -> !ostrel.portref<in i32>
      ostrel.return
    }
  }
}

// -----

// An empty inner name (found by fuzzing).
ostrel.design @top {
  // expected-error @+1 {{inner symbol cannot have an empty name}}
  ostrel.class sym #brell.inner_sym<@""> {
  }
}
