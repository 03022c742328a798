// Unverified IR never crashes a pass: an unresolved reference is simply not
// followed, an operation missing its operands is left out. The checks still report what they can see.

// RUN: not ostrel-opt %s --mlir-very-unsafe-disable-verifier-on-parsing --verify-each=false \
// RUN:   --mlir-print-op-on-diagnostic=false --allow-unregistered-dialect --ostrel-check -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=CHECK-PASS
// RUN: ostrel-opt %s --mlir-very-unsafe-disable-verifier-on-parsing --verify-each=false \
// RUN:   --allow-unregistered-dialect --ostrel-remove-unused \
// RUN:   --ostrel-print-hierarchy=output=%t.dot -o /dev/null
// RUN: FileCheck %s --check-prefix=DOT --input-file=%t.dot

// Targets in no design, in another design, of the wrong kind or naming a
// port are no edges; calls to nothing or to a port, and paths and port
// accesses through unknown units, are not followed. @Self's cycle and the
// first step of the path are still checked, and @Gone's missing target is a
// dashed node.

// CHECK-PASS: error: instantiation cycle: @Self -> @Self
// CHECK-PASS: error: path step #0: @zz is not an instance in @Core
// CHECK-PASS: warning: @Stray is not used by any top-level container
// CHECK-PASS-NOT: error
// CHECK-PASS-NOT: warning

// DOT: "top::Gone" [shape=box, style=dashed, label="missing @top::@Gone"];

ostrel.design @top {
  ostrel.container sym @Core top_level {
    %a = ostrel.instance @a, <@nowhere::@A>
    %b = ostrel.instance @b, <@top::@Gone>
    %c = ostrel.instance @c, <@top::@Box>
    %d = ostrel.container.instance @d, <@top::@Self>
    %e = ostrel.instance @e, <@top::@p>
    %self = ostrel.instance @self, <@top::@Self>
    %p = ostrel.path [#ostrel.step<child, @zz : !ostrel.scoperef<@top::@Nope>>,
                      #ostrel.step<parent : !ostrel.scoperef<@top::@Nope2>>]
    %q = ostrel.get_port %a, @x : !ostrel.scoperef<@nowhere::@A> -> !ostrel.portref<in i1>
    %t = arith.constant true
    ostrel.port.write %q, %t : !ostrel.portref<in i1>
    "test.op"() {r = #brell.inner_ref<@top::@missing>} : () -> ()
    // A write without operands, and one through a port access without a
    // scope, drive nothing.
    "ostrel.port.write"() : () -> ()
    %g = "ostrel.get_port"() <{portSymbol = @x}> : () -> !ostrel.portref<in i1>
    ostrel.port.write %g, %t : !ostrel.portref<in i1>
    ostrel.port.write %g, %t : !ostrel.portref<in i1>
  }
  ostrel.container sym @Box {
    %p = ostrel.port.input sym @p : i1
  }
  ostrel.class sym @Self {
    %self = ostrel.instance @self2, <@top::@Self>
    ostrel.method @m(%x: i32) -> () {
      ostrel.call <@top::@nothing>(%x) : (i32) -> ()
      ostrel.call <@top::@p>(%x) : (i32) -> ()
      ostrel.return
    }
  }
  ostrel.class sym @Stray {}
}
