// A method header writes its inner symbol as a bare `@name`, so a method
// whose inner symbol is anything else is rejected rather than printed as
// text that does not read back (or reads back as another symbol). Found by
// fuzzing.
// RUN: ostrel-opt %s --split-input-file --verify-diagnostics

ostrel.design @top {
  ostrel.class sym @C {
    // expected-error @+1 {{'ostrel.method' op requires its inner symbol to be one public name}}
    "ostrel.method"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<[]>}> ({
    ^bb0:
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @C {
    // expected-error @+1 {{'ostrel.method.df' op requires its inner symbol to be one public name}}
    "ostrel.method.df"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<[<@m, 0, private>]>}> ({
    ^bb0:
      ostrel.return
    }) : () -> ()
  }
}
