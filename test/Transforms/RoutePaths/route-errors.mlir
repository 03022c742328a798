// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --ostrel-route-paths

// A parent step that one placement cannot follow: an error naming the
// placement and the step, and nothing is routed.

ostrel.design @d {
  ostrel.class sym @Src {
    %o = ostrel.port.output sym @o : i32
  }
  ostrel.class sym @Reader {
    // expected-error @below {{path step #0: placement @stray of @Reader is in @Other, not in @Top}}
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                       #ostrel.step<child, @src : !ostrel.scoperef<@d::@Src>>]
    %up.o = ostrel.get_port %up, @o : !ostrel.scoperef<@d::@Src> -> !ostrel.portref<out i32>
    %v = ostrel.port.read %up.o : !ostrel.portref<out i32>
  }
  ostrel.class sym @Top {
    %src = ostrel.instance @src, <@d::@Src>
    %r = ostrel.instance @r, <@d::@Reader>
  }
  ostrel.class sym @Other {
    // expected-note @below {{placed here}}
    %stray = ostrel.instance @stray, <@d::@Reader>
  }
}

// -----

// A placement outside every unit cannot follow a parent step.

ostrel.design @d {
  ostrel.class sym @Reader {
    %o = ostrel.port.output sym @o : i32
    // expected-error @below {{path step #0: placement @loose of @Reader is outside every unit}}
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>,
                       #ostrel.step<child, @r : !ostrel.scoperef<@d::@Reader>>]
    %up.o = ostrel.get_port %up, @o : !ostrel.scoperef<@d::@Reader> -> !ostrel.portref<out i32>
    %v = ostrel.port.read %up.o : !ostrel.portref<out i32>
  }
  // expected-note @below {{placed here}}
  %loose = ostrel.instance @loose, <@d::@Reader>
}

// -----

// A child step naming no instance of the unit it stands in.

ostrel.design @d {
  ostrel.class sym @Leaf {
    %o = ostrel.port.output sym @o : i32
  }
  ostrel.class sym @Mid {}
  ostrel.class sym @Top {
    %mid = ostrel.instance @mid, <@d::@Mid>
    // expected-error @below {{cannot route the path: @leaf is not an instance in @Mid}}
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p.o = ostrel.get_port %p, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    %v = ostrel.port.read %p.o : !ostrel.portref<out i32>
  }
}
