// A method's header is printed from its entry block and read back as its
// function type, so an entry block that disagrees with the function type
// would read back as another method; so would attribute arrays of another
// length than the arguments or results. Each is rejected, in the words of
// MLIR's function operations.
// RUN: ostrel-opt %s --split-input-file --verify-diagnostics

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method' op entry block must have 2 arguments to match function signature}}
    "ostrel.method"() <{argNames = ["a"], function_type = (i32, i1) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a: i32):
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op entry block must have 0 arguments to match function signature}}
    "ostrel.method.df"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a: i32):
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method' op type of entry block argument #1('i8') must match the type of the corresponding argument in function signature('i1')}}
    "ostrel.method"() <{argNames = ["a", "b"], function_type = (i32, i1) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a: i32, %b: i8):
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op type of entry block argument #0('!ostrel.portref<in i32>') must match the type of the corresponding argument in function signature('i32')}}
    "ostrel.method.df"() <{argNames = ["a"], function_type = (i32) -> i32, inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a: !ostrel.portref<in i32>):
      %c = "ostrel.port.read"(%a) : (!ostrel.portref<in i32>) -> i32
      ostrel.return %c : i32
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // The attribute arrays are checked before the body.
    // expected-error @+1 {{'ostrel.method' op expects argument attribute array to have the same number of elements as the number of function arguments, got 1, but expected 2}}
    "ostrel.method"() <{argNames = ["a"], arg_attrs = [{}], function_type = (i32, i1) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    ^bb0(%a: i32):
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op expects result attribute array to have the same number of elements as the number of function results, got 2, but expected 1}}
    "ostrel.method.df"() <{argNames = ["a"], function_type = (i32) -> i32, inner_sym = #brell.inner_sym<@f>, res_attrs = [{}, {}]}> ({
    ^bb0(%a: i32):
      ostrel.return %a : i32
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // A header without a body has no entry block to compare, but its
    // attribute arrays still have to fit.
    // expected-error @+1 {{'ostrel.method' op expects argument attribute array to have the same number of elements as the number of function arguments, got 0, but expected 1}}
    "ostrel.method"() <{argNames = ["a"], arg_attrs = [], function_type = (i32) -> (), inner_sym = #brell.inner_sym<@f>}> ({
    }) : () -> ()
  }
}

// -----

// What agrees still verifies: a header without a body, and attribute
// arrays of the right lengths, empty ones included.
ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method"() <{argNames = ["a", "b"], arg_attrs = [{}, {ostrel.x}], function_type = (i32, i1) -> i8, inner_sym = #brell.inner_sym<@header>, res_attrs = [{}]}> ({
    }) : () -> ()
    "ostrel.method"() <{argNames = [], arg_attrs = [], function_type = () -> (), inner_sym = #brell.inner_sym<@none>, res_attrs = []}> ({
      ostrel.return
    }) : () -> ()
    "ostrel.method.df"() <{argNames = ["a"], arg_attrs = [{}], function_type = (i32) -> i32, inner_sym = #brell.inner_sym<@df>, res_attrs = [{}]}> ({
    ^bb0(%a: i32):
      ostrel.return %a : i32
    }) : () -> ()
  }
}
