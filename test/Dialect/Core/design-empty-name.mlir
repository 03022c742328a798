// A design's symbol name has no textual form when it is empty, so such a
// design is rejected rather than printed as text that does not read back.
// Found by fuzzing.
// RUN: ostrel-opt %s --split-input-file --verify-diagnostics

// expected-error @+1 {{'ostrel.design' op requires a non-empty symbol name}}
"ostrel.design"() <{sym_name = ""}> ({
^bb0:
}) : () -> ()
