// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --ostrel-methods-to-units -o /dev/null

// Each reached call of a method that has only a header is an error; a call
// of it that nothing reaches is none.

ostrel.design @d {
  ostrel.class sym @C {
    %x = arith.constant 1 : i8
    // expected-error @below {{call of @ext, which has no body}}
    %top = ostrel.call <@d::@ext>(%x) : (i8) -> i8
    ostrel.method @ext(%a: i8) -> i8
    ostrel.method @wrap(%a: i8) -> i8 {
      // expected-error @below {{call of @ext, which has no body}}
      %r = ostrel.call <@d::@ext>(%a) : (i8) -> i8
      ostrel.return %r : i8
    }
    %w = ostrel.call <@d::@wrap>(%x) : (i8) -> i8
    ostrel.method @idle(%a: i8) -> i8 {
      %r = ostrel.call <@d::@ext>(%a) : (i8) -> i8
      ostrel.return %r : i8
    }
  }
}

// -----

// A call that does not match its method, reported as the check does.
ostrel.design @d {
  ostrel.class sym @C {
    %x = arith.constant 1 : i8
    // expected-error @below {{call to @m passes 1 operands, but the method takes 2}}
    %r = ostrel.call <@d::@m>(%x) : (i8) -> i8
    ostrel.method @m(%a: i8, %b: i8) -> i8 {
      ostrel.return %a : i8
    }
  }
}

// -----

// A cycle of calls, reported as the check does.
ostrel.design @d {
  ostrel.class sym @C {
    %x = arith.constant 1 : i8
    %top = ostrel.call <@d::@even>(%x) : (i8) -> i8
    ostrel.method @even(%a: i8) -> i8 {
      // expected-error @below {{call cycle: @even -> @odd -> @even}}
      %r = ostrel.call <@d::@odd>(%a) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @odd(%a: i8) -> i8 {
      %c = arith.trunci %a : i8 to i1
      %r = scf.if %c -> i8 {
        %s = ostrel.call <@d::@even>(%a) : (i8) -> i8
        scf.yield %s : i8
      } else {
        scf.yield %a : i8
      }
      ostrel.return %r : i8
    }
  }
}

// -----

// A loop in a reached method's control flow.
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %x = arith.constant 1 : i8
    %r = ostrel.call <@d::@spin>(%x) : (i8) -> i8
  }
  ostrel.class sym @C {
    // expected-error @below {{method @spin has a loop in its control flow, which has no hardware form}}
    ostrel.method @spin(%a: i8) -> i8 {
      cf.br ^loop
    ^loop:
      cf.br ^loop
    }
  }
}
