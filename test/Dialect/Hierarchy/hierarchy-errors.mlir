// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

ostrel.design @top {
  ostrel.container sym @C {
    // expected-error @+1 {{'ostrel.class' op expects parent op 'ostrel.design'}}
    ostrel.class sym @A {}
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @C {
    // expected-error @+1 {{'ostrel.container' op expects parent op to be one of 'ostrel.design, ostrel.class'}}
    ostrel.container sym @D {}
  }
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.class' op requires attribute 'inner_sym'}}
  "ostrel.class"() ({
  ^bb0:
  }) : () -> ()
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.class' op attribute 'inner_sym' failed to satisfy constraint: Inner symbol definition}}
  ostrel.class sym @A attributes {inner_sym = "A"} {}
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.class' op attribute 'name' failed to satisfy constraint: string attribute}}
  ostrel.class sym @A attributes {name = 5} {}
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.container' op attribute 'isTopLevel' failed to satisfy constraint: unit attribute}}
  ostrel.container sym @A attributes {isTopLevel = 1} {}
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.class' op region #0 ('body') failed to verify constraint: region with 1 blocks}}
  "ostrel.class"() <{inner_sym = #brell.inner_sym<@A>}> ({}) : () -> ()
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.container' op expects region #0 to have 0 or 1 blocks}}
  "ostrel.container"() <{inner_sym = #brell.inner_sym<@A>}> ({
  ^bb0:
    "test.x"() : () -> ()
  ^bb1:
    "test.y"() : () -> ()
  }) : () -> ()
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.container' op region should have no arguments}}
  "ostrel.container"() <{inner_sym = #brell.inner_sym<@A>}> ({
  ^bb0(%arg0: i32):
  }) : () -> ()
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.class' op does not support per-field inner symbols}}
  ostrel.class sym [<@A, 0, public>, <@B, 1, public>] {}
}

// -----

ostrel.design @top {
  // expected-error @+1 {{expected 'sym'}}
  ostrel.class @A {}
}

// -----

%v = "test.value"() : () -> i32
ostrel.design @top {
  // expected-note @+1 {{required by region isolation constraints}}
  ostrel.class sym @A {
    // expected-error @+1 {{'test.use' op using value defined outside the region}}
    "test.use"(%v) : (i32) -> ()
  }
}

// -----

// A name defined twice in one design.
ostrel.design @top {
  // expected-note @+1 {{see existing inner symbol definition here}}
  ostrel.class sym @A {}
  // expected-error @+1 {{redefinition of inner symbol named 'A'}}
  ostrel.container sym @A {}
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.instance' op requires attribute 'targetName'}}
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>}> : () -> !ostrel.scoperef
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.instance' op result #0 must be , but got 'i32'}}
    %a = "ostrel.instance"() <{inner_sym = #brell.inner_sym<@a>, targetName = #brell.inner_ref<@top::@A>}> : () -> i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.instance' op attribute 'targetName' failed to satisfy constraint: Refer to a name inside a module}}
    %a = ostrel.instance @a, <@top::@A> {targetName = 5}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.instance' op '#brell.inner_ref<@top::@Missing>' does not exist}}
    %a = ostrel.instance @a, <@top::@Missing>
  }
}

// -----

ostrel.design @top {
  ostrel.container sym @C {}
  ostrel.class sym @A {
    // An instance of a container is not an instance of a class.
    // expected-error @+1 {{'ostrel.instance' op '#brell.inner_ref<@top::@C>' does not exist}}
    %a = ostrel.instance @a, <@top::@C>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.container.instance' op '#brell.inner_ref<@top::@A>' does not exist}}
    %a = ostrel.container.instance @a, <@top::@A>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.container.instance' op '#brell.inner_ref<@nowhere::@A>' does not exist}}
    %a = ostrel.container.instance @a, <@nowhere::@A>
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{ostrel.path must have at least one step}}
    %p = ostrel.path []
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op attribute 'path' failed to satisfy constraint: Path step array attribute}}
    %p = ostrel.path [1]
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{invalid kind of attribute specified}}
    %p = ostrel.path @x
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op attribute 'path' failed to satisfy constraint: Path step array attribute}}
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>] {path = [1]}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op requires attribute 'path'}}
    %p = "ostrel.path"() : () -> !ostrel.scoperef
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // An empty path built with an explicit result type: nothing to infer.
    // expected-error @+1 {{'ostrel.path' op failed to infer returned types}}
    %p = "ostrel.path"() <{path = []}> : () -> !ostrel.scoperef
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+2 {{'ostrel.path' op inferred type(s) '!ostrel.scoperef<@top::@A>' are incompatible with return type(s) of operation '!ostrel.scoperef'}}
    // expected-error @+1 {{'ostrel.path' op failed to infer returned types}}
    %p = "ostrel.path"() <{path = [#ostrel.step<child, @a : !ostrel.scoperef<@top::@A>>]}> : () -> !ostrel.scoperef
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op result #0 must be , but got 'i32'}}
    %p = "ostrel.path"() <{path = [#ostrel.step<child, @a : !ostrel.scoperef<@top::@A>>]}> : () -> i32
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op ostrel.step scoperef symbol '@B' does not exist}}
    %p = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @b : !ostrel.scoperef<@top::@B>>]
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.path' op last ostrel.step in path must specify a symbol for the scoperef}}
    %p = ostrel.path [#ostrel.step<child, @b : !ostrel.scoperef<@top::@A>>, #ostrel.step<parent : !ostrel.scoperef>]
  }
}

// -----

// A name defined twice in another design resolves to neither definition.
ostrel.design @other {
  // expected-note @+1 {{see existing inner symbol definition here}}
  ostrel.class sym @X {}
  // expected-error @+1 {{redefinition of inner symbol named 'X'}}
  ostrel.class sym @X {}
}
ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.instance' op '#brell.inner_ref<@other::@X>' does not exist}}
    %x = ostrel.instance @x, <@other::@X>
  }
}

// -----

// Two designs of one name: the module rejects the second before any
// reference into that name is resolved (the designs are checked on their
// own threads without reading each other; the module, which holds them all,
// checks names first and references after).
// expected-note @+1 {{see existing symbol definition here}}
ostrel.design @other {
  ostrel.class sym @X {}
}
// expected-error @+1 {{redefinition of symbol named 'other'}}
ostrel.design @other {
  ostrel.class sym @X {}
}
ostrel.design @top {
  ostrel.class sym @A {
    %x = ostrel.instance @x, <@other::@X>
  }
}
