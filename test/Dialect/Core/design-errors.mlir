// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

// expected-error @+1 {{'ostrel.design' op attribute 'sym_name' failed to satisfy constraint: string attribute}}
ostrel.design @d attributes {sym_name = 5} {}

// -----

// expected-error @+1 {{expected valid '@'-identifier for symbol name}}
ostrel.design d {}

// -----

// expected-error @+1 {{'ostrel.design' op expects region #0 to have 0 or 1 blocks}}
ostrel.design @d {
^bb0:
  "test.x"() : () -> ()
^bb1:
  "test.y"() : () -> ()
}

// -----

%x = "test.value"() : () -> i32
// expected-error @+1 {{'ostrel.design' op requires zero operands}}
"ostrel.design"(%x) <{sym_name = "d"}> ({}) : (i32) -> ()

// -----

// expected-error @+1 {{'ostrel.design' op requires attribute 'sym_name'}}
"ostrel.design"() ({
^bb0:
}) : () -> ()

// -----

// expected-error @+1 {{'ostrel.design' op region #0 ('body') failed to verify constraint: region with 1 blocks}}
"ostrel.design"() <{sym_name = "d"}> ({}) : () -> ()

// -----

// An operation of unknown kind is not an inner-reference namespace.
"test.holder"() ({
  // expected-error @+1 {{InnerSymbolTable must have InnerRefNamespace parent}}
  ostrel.design @d {}
}) : () -> ()

// -----

"ostrel.design"() <{sym_name = "outer"}> ({
  // expected-error @+1 {{'ostrel.design' op symbol's parent must have the SymbolTable trait}}
  ostrel.design @inner {}
}) : () -> ()

// -----

// A design's symbol name has no textual form when it is empty, so such a
// design is rejected rather than printed as text that does not read back.
// Found by fuzzing.
// expected-error @+1 {{'ostrel.design' op requires a non-empty symbol name}}
"ostrel.design"() <{sym_name = ""}> ({
^bb0:
}) : () -> ()
