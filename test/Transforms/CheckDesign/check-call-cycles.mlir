// RUN: ostrel-opt %s --split-input-file --verify-diagnostics '--ostrel-check=checks=call-cycles' -o /dev/null

// Each cycle of calls between methods is reported once, at its first call in
// text order, with a shortest way round from the method making that call.
// Calls from a unit's body, a static block there and a dataflow method close
// no cycle: only methods are called.

ostrel.design @d {
  ostrel.class sym @A {
    ostrel.method @a(%x: i8) -> i8 {
      // expected-error @below {{call cycle: @a -> @b -> @c -> @a}}
      %r = ostrel.call <@d::@b>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @b(%x: i8) -> i8 {
      %r = ostrel.call <@d::@c>(%x) : (i8) -> i8
      // A longer way back through @d is not the one named.
      %s = ostrel.call <@d::@e>(%r) : (i8) -> i8
      ostrel.return %s : i8
    }
    ostrel.method @c(%x: i8) -> i8 {
      %r = ostrel.call <@d::@a>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @e(%x: i8) -> i8 {
      %r = ostrel.call <@d::@f>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @f(%x: i8) -> i8 {
      %r = ostrel.call <@d::@a>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
  }
  ostrel.class sym @B {
    ostrel.method @self(%x: i1) -> i1 {
      // A call in a static block of the method is the method's call.
      %s = ostrel.sblock(%in : i1 = %x) -> i1 {
        // expected-error @below {{call cycle: @self -> @self}}
        %r = ostrel.call <@d::@self>(%in) : (i1) -> i1
        ostrel.sblock.return %r : i1
      }
      ostrel.return %s : i1
    }
    // No cycle: the unit's body and a dataflow method are no callers.
    %in = arith.constant true
    %u = ostrel.call <@d::@leaf>(%in) : (i1) -> i1
    ostrel.method.df @flow(%x: i1) -> i1 {
      %r = ostrel.call <@d::@leaf>(%x) : (i1) -> i1
      ostrel.return %r : i1
    }
    ostrel.method @leaf(%x: i1) -> i1 {
      ostrel.return %x : i1
    }
    ostrel.method @caller(%x: i1) -> i1 {
      %r = ostrel.call <@d::@leaf>(%x) : (i1) -> i1
      %s = ostrel.call <@d::@leaf>(%r) : (i1) -> i1
      ostrel.return %s : i1
    }
  }
}

// -----

// Two cycles, each reported at its own first call, in text order; a call
// in a branch of the method counts as any other.
ostrel.design @two {
  ostrel.class sym @C {
    ostrel.method @p(%x: i1) -> i1 {
      cf.cond_br %x, ^t, ^f
    ^t:
      // expected-error @below {{call cycle: @p -> @q -> @p}}
      %r = ostrel.call <@two::@q>(%x) : (i1) -> i1
      ostrel.return %r : i1
    ^f:
      ostrel.return %x : i1
    }
    ostrel.method @q(%x: i1) -> i1 {
      %r = ostrel.call <@two::@p>(%x) : (i1) -> i1
      ostrel.return %r : i1
    }
    ostrel.method @s(%x: i1) -> i1 {
      %c = arith.constant true
      %r = scf.if %c -> i1 {
        // expected-error @below {{call cycle: @s -> @t -> @s}}
        %y = ostrel.call <@two::@t>(%x) : (i1) -> i1
        scf.yield %y : i1
      } else {
        scf.yield %x : i1
      }
      ostrel.return %r : i1
    }
    ostrel.method @t(%x: i1) -> i1 {
      %r = ostrel.call <@two::@s>(%x) : (i1) -> i1
      ostrel.return %r : i1
    }
  }
}
