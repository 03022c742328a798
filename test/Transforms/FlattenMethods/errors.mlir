// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect --ostrel-flatten-methods -o /dev/null

// A loop in a method a placement reaches, through a unit's body (here from
// a static block) or through another method, has no hardware form.

ostrel.design @d {
  ostrel.class sym @C {
    %x = arith.constant 1 : i8
    %u = ostrel.sblock(%a : i8 = %x) -> i8 {
      %s = ostrel.call <@d::@outer>(%a) : (i8) -> i8
      ostrel.sblock.return %s : i8
    }
    ostrel.method @outer(%a: i8) -> i8 {
      %r = ostrel.call <@d::@count>(%a) : (i8) -> i8
      ostrel.return %r : i8
    }
    // expected-error @below {{method @count has a loop in its control flow, which has no hardware form}}
    ostrel.method @count(%a: i8) -> i8 {
      %z = arith.constant 0 : i8
      cf.br ^loop(%a : i8)
    ^loop(%i: i8):
      %done = arith.cmpi eq, %i, %z : i8
      %one = arith.constant 1 : i8
      %next = arith.subi %i, %one : i8
      cf.cond_br %done, ^exit, ^loop(%next : i8)
    ^exit:
      ostrel.return %i : i8
    }
  }
}

// -----

// A block ending in another terminator than a branch or a return.
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %x = arith.constant 1 : i8
    %h = ostrel.call <@d::@halt>(%x) : (i8) -> i8
  }
  ostrel.class sym @C {
    ostrel.method @halt(%a: i8) -> i8 {
      %c = arith.trunci %a : i8 to i1
      cf.cond_br %c, ^stop, ^go
    ^stop:
      // expected-error @below {{operation 'test.halt' has no hardware form}}
      "test.halt"() : () -> ()
    ^go:
      ostrel.return %a : i8
    }
  }
}
