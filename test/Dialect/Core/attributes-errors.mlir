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
