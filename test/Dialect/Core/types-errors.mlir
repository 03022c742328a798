// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

// expected-error @+1 {{unknown  type `bogus` in dialect `ostrel`}}
"test.op"() {a = !ostrel.bogus} : () -> ()

// -----

// expected-error @+2 {{expected one of [in, out] for Ostrel port direction, got: inout}}
// expected-error @+1 {{failed to parse PortRefType parameter 'direction' which is to be a `ostrel::Direction`}}
"test.op"() {a = !ostrel.portref<inout i32>} : () -> ()

// -----

// expected-error @+2 {{expected keyword for Ostrel port direction}}
// expected-error @+1 {{failed to parse PortRefType parameter 'direction' which is to be a `ostrel::Direction`}}
"test.op"() {a = !ostrel.portref<5 i32>} : () -> ()

// -----

// expected-error @+2 {{invalid kind of attribute specified}}
// expected-error @+1 {{failed to parse PortRefType parameter 'portTypeAttr' which is to be a `TypeAttr`}}
"test.op"() {a = !ostrel.portref<in 5>} : () -> ()

// -----

// expected-error @+1 {{expected @outer::@inner format}}
"test.op"() {a = !ostrel.scoperef<@A>} : () -> ()

// -----

// expected-error @+1 {{expected @outer::@inner format}}
"test.op"() {a = !ostrel.scoperef<@T::@U::@V>} : () -> ()

// -----

// expected-error @+1 {{invalid kind of attribute specified}}
"test.op"() {a = !ostrel.scoperef<5>} : () -> ()
