// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

ostrel.design @top {
  ostrel.container sym @C {
    // expected-error @+1 {{'ostrel.method' op expects parent op 'ostrel.class'}}
    ostrel.method @f() {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  // expected-error @+1 {{'ostrel.method.df' op expects parent op 'ostrel.class'}}
  ostrel.method.df @f() {
    ostrel.return
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method' op requires attribute 'argNames'}}
    "ostrel.method"() <{function_type = () -> (), inner_sym = #brell.inner_sym<@f>}> ({
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op requires attribute 'function_type'}}
    "ostrel.method.df"() <{argNames = [], inner_sym = #brell.inner_sym<@f>}> ({
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method' op requires attribute 'inner_sym'}}
    "ostrel.method"() <{argNames = [], function_type = () -> ()}> ({
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method' op attribute 'function_type' failed to satisfy constraint: type attribute of function type}}
    "ostrel.method"() <{argNames = [], function_type = i32, inner_sym = #brell.inner_sym<@f>}> ({
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // Only a dictionary written in the custom form can give a non-array:
    // property conversion rejects one in the generic form.
    // expected-error @+1 {{'ostrel.method' op attribute 'argNames' failed to satisfy constraint: array attribute}}
    ostrel.method @f() attributes {argNames = 1} {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op attribute 'res_attrs' failed to satisfy constraint: Array of dictionary attributes}}
    "ostrel.method.df"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<@f>, res_attrs = [1]}> ({
      ostrel.return
    }) : () -> ()
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // Checked when parsed: a dictionary entry of the wrong kind would
    // otherwise be dropped.
    // expected-error @+1 {{'ostrel.method' op attribute 'arg_attrs' failed to satisfy constraint: Array of dictionary attributes}}
    ostrel.method @f(%a: i32) attributes {arg_attrs = [1]} {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op attribute 'inner_sym' failed to satisfy constraint: Inner symbol definition}}
    ostrel.method.df @f() attributes {inner_sym = "f"} {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{expected valid '@'-identifier for symbol name}}
    ostrel.method f() {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // An argument takes no attribute dictionary.
    // expected-error @+1 {{expected ')' in argument list}}
    ostrel.method @f(%a: i32 {x}) {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{expected ':'}}
    ostrel.method @f(%a) {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{expected ')'}}
    ostrel.method @f() -> (i32 {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{expected '{' in attribute dictionary}}
    ostrel.method @f() attributes (i32) {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.method.df' op expects region #0 to have 0 or 1 blocks}}
    ostrel.method.df @f(%c: i1) {
      "test.br"()[^bb1] : () -> ()
    ^bb1:
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // Without arguments, `{}` is a body without a block.
    // expected-error @+1 {{'ostrel.method.df' op region #0 ('body') failed to verify constraint: region with 1 blocks}}
    ostrel.method.df @f() {}
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // The parser adds no terminator to a dataflow method.
    // expected-error @+1 {{'ostrel.method.df' op expects a non-empty block}}
    ostrel.method.df @f(%a: i32) {
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+2 {{'ostrel.method.df' op expects regions to end with 'ostrel.return', found 'test.term'}}
    // expected-note @+1 {{in custom textual format, the absence of terminator implies 'ostrel.return'}}
    ostrel.method.df @f() {
      "test.term"() : () -> ()
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() {
      // expected-error @+1 {{block with no terminator}}
      %0:4 = ostrel.pipeline.header
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() -> (i32, i1) {
      %a = "test.constant"() : () -> i32
      // expected-error @+1 {{'ostrel.return' op must have the same number of operands as the method has results}}
      ostrel.return %a : i32
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%b: i1) -> i32 {
      // expected-error @+1 {{'ostrel.return' op operand type ('i1') must match function return type ('i32')}}
      ostrel.return %b : i1
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f(%b: i1) {
      // expected-error @+1 {{'ostrel.return' op must have the same number of operands as the method has results}}
      ostrel.return %b : i1
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32, %b: i1) -> (i32, i32) {
      // The first differing operand is reported.
      // expected-error @+1 {{'ostrel.return' op operand type ('i1') must match function return type ('i32')}}
      ostrel.return %a, %b : i32, i1
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // Every return of a method checks against the same signature.
    ostrel.method @f(%c: i1, %v: i32) -> i32 {
      "test.cond_br"(%c)[^bb1, ^bb2] : (i1) -> ()
    ^bb1:
      ostrel.return %v : i32
    ^bb2:
      // expected-error @+1 {{'ostrel.return' op operand type ('i1') must match function return type ('i32')}}
      ostrel.return %c : i1
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.return' op expects parent op to be one of 'ostrel.method, ostrel.method.df'}}
    ostrel.return
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.sblock() {
        // expected-error @+1 {{'ostrel.return' op expects parent op to be one of 'ostrel.method, ostrel.method.df'}}
        ostrel.return
      }
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.return' op must be the last operation in the parent block}}
      ostrel.return
      "test.op"() : () -> ()
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%a: i32) -> i32 {
      // expected-error @+1 {{number of operands and types do not match: got 1 operands and 0 types}}
      ostrel.return %a
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.call' op '#brell.inner_ref<@top::@missing>' does not exist}}
      ostrel.call <@top::@missing>() : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // A dataflow method cannot be called.
      // expected-error @+1 {{'ostrel.call' op '#brell.inner_ref<@top::@df>' does not exist}}
      ostrel.call <@top::@df>() : () -> ()
      ostrel.return
    }
    ostrel.method.df @df() {
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    %p = ostrel.instance @inst, <@top::@A>
    ostrel.method @f() {
      // Nor can anything else with an inner symbol.
      // expected-error @+1 {{'ostrel.call' op '#brell.inner_ref<@top::@inst>' does not exist}}
      ostrel.call <@top::@inst>() : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.call' op '#brell.inner_ref<@top::@A>' does not exist}}
      ostrel.call <@top::@A>() : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.call' op '#brell.inner_ref<@elsewhere::@f>' does not exist}}
      ostrel.call <@elsewhere::@f>() : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%x: i32) {
      // expected-error @+1 {{invalid kind of type specified: expected builtin.function, but found 'i32'}}
      ostrel.call <@top::@f>(%x) : i32
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f(%x: i32, %y: i32) {
      // expected-error @+1 {{number of operands and types do not match: got 2 operands and 1 types}}
      ostrel.call <@top::@f>(%x, %y) : (i32) -> i32
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{invalid kind of attribute specified}}
      ostrel.call #brell.inner_sym<@f>() : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.call' op attribute 'callee' failed to satisfy constraint: Refer to a name inside a module}}
      ostrel.call <@top::@f>() {callee = 1} : () -> ()
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.call' op requires attribute 'callee'}}
      "ostrel.call"() : () -> ()
      ostrel.return
    }
  }
}

// -----

// A method header writes its inner symbol as a bare `@name`, so a method
// whose inner symbol is anything else is rejected rather than printed as
// text that does not read back (or reads back as another symbol). Found by
// fuzzing.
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

// The same for a dataflow method (found by fuzzing).
ostrel.design @top {
  ostrel.class sym @C {
    // expected-error @+1 {{'ostrel.method.df' op requires its inner symbol to be one public name}}
    "ostrel.method.df"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<[<@m, 0, private>]>}> ({
    ^bb0:
      ostrel.return
    }) : () -> ()
  }
}
