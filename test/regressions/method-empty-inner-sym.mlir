// A method or dataflow method whose inner symbol names nothing
// (`#brell.inner_sym<[]>`) verifies, but its header prints without a symbol
// name (`ostrel.method ()  -> ()`), which does not read back. Found by
// ostrel-mutate-fuzzer. Expected to fail until such a method is rejected or
// printed readably.
// XFAIL: *
// RUN: %ostrel-opt-plain %s | %ostrel-opt-plain

ostrel.design @top {
  ostrel.class sym @C {
    "ostrel.method"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<[]>}> ({
    ^bb0:
      ostrel.return
    }) : () -> ()
  }
}
