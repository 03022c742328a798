// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --ostrel-check -o /dev/null

// A unit that instantiates itself, and a cycle through three units reported
// once, on the first of its instances in text order, starting at the unit
// holding it. The instance of @Leaf leaves the cycle and is not part of it.

ostrel.design @d {
  ostrel.class sym @Self {
    // expected-error @below {{instantiation cycle: @Self -> @Self}}
    %self = ostrel.instance @self, <@d::@Self>
  }
  ostrel.class sym @Leaf {}
  ostrel.class sym @A {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    // expected-error @below {{instantiation cycle: @A -> @B -> @C -> @A}}
    %b = ostrel.instance @b, <@d::@B>
  }
  ostrel.class sym @C {
    %a = ostrel.instance @a, <@d::@A>
  }
  ostrel.class sym @B {
    %c = ostrel.instance @c, <@d::@C>
    %b2 = ostrel.instance @b2, <@d::@C>
  }
}

// -----

// The cycle is named from the first instance in text order, which here sits
// in the second unit of the cycle; a container nested in a class takes part
// like any unit.

ostrel.design @d {
  ostrel.class sym @Outer {
    ostrel.container sym @Inner {
      // expected-error @below {{instantiation cycle: @Inner -> @Outer -> @Inner}}
      %outer = ostrel.instance @outer, <@d::@Outer>
    }
    %inner = ostrel.container.instance @inner, <@d::@Inner>
  }
}

// -----

// Two instances of one unit are no cycle.

ostrel.design @d {
  ostrel.class sym @A {
    %b = ostrel.instance @b, <@d::@B>
    %b2 = ostrel.instance @b2, <@d::@B>
  }
  ostrel.class sym @B {}
}
