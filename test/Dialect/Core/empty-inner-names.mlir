// An empty inner name has no textual form (it prints as an invalid
// symbol), so it is rejected wherever one is read: in an inner reference
// (either part), in a scope reference type, as a path step's child, as the
// name a port or variable access looks up, and as an inner symbol. Found by
// fuzzing. The same names read from bytecode: bytecode/inner-symbols.mlir.
// RUN: ostrel-opt %s --split-input-file --verify-diagnostics

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty table name}}
    %a = ostrel.instance @a, <@""::@A>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty inner name}}
    %a = ostrel.instance @a, <@top::@"">
  }
}

// -----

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

// expected-error @+1 {{inner reference cannot have an empty table name}}
"ostrel.design"() <{sym_name = "top"}> ({}) {ref = #brell.inner_ref<@""::@"">} : () -> ()

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{inner reference cannot have an empty table name}}
    ostrel.method @m(%s: !ostrel.scoperef<@""::@"">) {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{ostrel.step 'child' may not specify an empty instance name}}
    %p = ostrel.path [#ostrel.step<child, @"" : !ostrel.scoperef<@top::@A>>]
  }
}

// -----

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

ostrel.design @top {
  // expected-error @+1 {{inner symbol cannot have an empty name}}
  ostrel.class sym #brell.inner_sym<@""> {
  }
}
