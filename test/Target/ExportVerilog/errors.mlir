// RUN: ostrel-translate --export-verilog --split-input-file --verify-diagnostics --allow-unregistered-dialect %s

ostrel.design @d {
  ostrel.container sym @Top top_level {
    // expected-error @+1 {{type 'f32' has no hardware form}}
    %p = ostrel.port.input sym @p : f32
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    // expected-error @+1 {{type 'si8' has no hardware form}}
    %w, %w.out = ostrel.wire.input @w : si8
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    // expected-error @+1 {{type 'i65537' is wider than the 65536 bits the export writes}}
    %p = ostrel.port.input sym @p : i65537
  }
}

// -----

// A value of a type without hardware form is an error where it drives
// something, and so is each use of it on the way.
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %o = ostrel.port.output sym @o : i8
    // expected-error @+1 {{type 'index' has no hardware form}}
    %c = arith.constant 3 : index
    // expected-error @+1 {{type 'index' has no hardware form}}
    %v = arith.index_cast %c : index to i8
    ostrel.port.write %o, %v : !ostrel.portref<out i8>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %o = ostrel.port.output sym @o : i8
    %x = ostrel.port.input sym @x : i8
    %a = ostrel.port.read %x : !ostrel.portref<in i8>
    %b = arith.constant 3 : i8
    // expected-error @+1 {{operation 'arith.maxsi' has no hardware form}}
    %m = arith.maxsi %a, %b : i8
    ostrel.port.write %o, %m : !ostrel.portref<out i8>
  }
}

// -----

// Behaviour that the lowering of methods leaves, such as a pipeline header,
// has no hardware form, whether or not anything reads it.
ostrel.design @d {
  ostrel.class sym @Top {
    // expected-error @+1 {{operation 'ostrel.pipeline.header' has no hardware form}}
    %clock, %reset, %go, %stall = ostrel.pipeline.header
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    // expected-error @+1 {{operation 'test.op' has no hardware form}}
    "test.op"() : () -> ()
  }
}

// -----

// An access through a path of two steps is routed before the export: it
// becomes a port of @Mid, and nothing stops the export. The export runs only
// the checks whose errors stop it: that nothing drives @x is ostrel-check's
// warning, not the export's.
ostrel.design @d {
  ostrel.container sym @Leaf {
    %x = ostrel.port.input sym @x : i1
  }
  ostrel.container sym @Mid {
    %leaf = ostrel.container.instance @leaf, <@d::@Leaf>
  }
  ostrel.container sym @Top top_level {
    %mid = ostrel.container.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %x = ostrel.get_port %p, @x : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i1>
  }
}

// -----

// The design checks that leave no circuit stop the export with their own
// messages.
ostrel.design @d {
  ostrel.container sym @Top top_level {
    // expected-error @+1 {{output port @o has 2 drivers}}
    %o = ostrel.port.output sym @o : i1
    %c = arith.constant 1 : i1
    // expected-note @+1 {{driven here}}
    ostrel.port.write %o, %c : !ostrel.portref<out i1>
    // expected-note @+1 {{driven here}}
    ostrel.port.write %o, %c : !ostrel.portref<out i1>
  }
}

// -----

ostrel.design @d {
  ostrel.container sym @Top top_level {
    %i = ostrel.port.input sym @i : i1
    %c = arith.constant 1 : i1
    // expected-error @+1 {{input port @i is driven from inside its own scope}}
    ostrel.port.write %i, %c : !ostrel.portref<in i1>
  }
}

// -----

// Unverified IR is reported by the verifier, and nothing is written.
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %p = ostrel.port.input sym @p : i1
    // expected-error @+1 {{'ostrel.port.read' op failed to verify that the inner type of the lhs portref type dictates the rhs type}}
    %v = "ostrel.port.read"(%p) : (!ostrel.portref<in i1>) -> i2
  }
}
