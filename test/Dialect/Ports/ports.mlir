// RUN: ostrel-opt %s --allow-unregistered-dialect 2>&1 | FileCheck %s --implicit-check-not=error

// Ports, wires, reads and writes inside one scope, and access to the ports
// of other scopes through instances and paths. Printed names follow what
// each reference points to.

// CHECK-LABEL: ostrel.design @top {
ostrel.design @top {
  // CHECK-LABEL: ostrel.class "adder" sym @Adder {
  ostrel.class "adder" sym @Adder {
    // CHECK-NEXT: %a = ostrel.port.input "a" sym @a : i32
    %0 = ostrel.port.input "a" sym @a : i32
    // A port without a name hint is named after its inner symbol.
    // CHECK-NEXT: %b = ostrel.port.input sym @b : i32{{$}}
    %1 = ostrel.port.input sym @b : i32
    // The name hint wins over the inner symbol.
    // CHECK-NEXT: %total = ostrel.port.output "total" sym @sum : i32
    %2 = ostrel.port.output "total" sym @sum : i32
    // CHECK-NEXT: %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %3 = ostrel.port.read %0 : !ostrel.portref<in i32>
    // CHECK-NEXT: %b.val = ostrel.port.read %b : !ostrel.portref<in i32>
    %4 = ostrel.port.read %1 : !ostrel.portref<in i32>
    // CHECK-NEXT: %[[SUM:.*]] = arith.addi %a.val, %b.val : i32
    %5 = arith.addi %3, %4 : i32
    // CHECK-NEXT: ostrel.port.write %total, %[[SUM]] : !ostrel.portref<out i32>
    ostrel.port.write %2, %5 : !ostrel.portref<out i32>
    // The direction plays no part in reads and writes.
    // CHECK-NEXT: %total.val = ostrel.port.read %total : !ostrel.portref<out i32>
    %6 = ostrel.port.read %2 : !ostrel.portref<out i32>
    // CHECK-NEXT: ostrel.port.write %a, %total.val : !ostrel.portref<in i32>
    ostrel.port.write %0, %6 : !ostrel.portref<in i32>
    // Attributes of reads and writes print before the colon.
    // CHECK-NEXT: %a.val_0 = ostrel.port.read %a {note = 1 : i64} : !ostrel.portref<in i32>
    %7 = ostrel.port.read %0 {note = 1} : !ostrel.portref<in i32>
    // CHECK-NEXT: ostrel.port.write %a, %a.val_0 {note = 2 : i64} : !ostrel.portref<in i32>
    ostrel.port.write %0, %7 {note = 2} : !ostrel.portref<in i32>
    // Discardable attributes of a port print after its type.
    // CHECK-NEXT: %carry = ostrel.port.output sym @carry : i1 {note = "x"}
    %8 = ostrel.port.output sym @carry : i1 {note = "x"}
    // A port may carry a port reference.
    // CHECK-NEXT: %nested = ostrel.port.input sym @nested : !ostrel.portref<out i8>
    %9 = ostrel.port.input sym @nested : !ostrel.portref<out i8>
    // CHECK-NEXT: ostrel.var @acc : memref<4xi32>
    ostrel.var @acc : memref<4xi32>
  }

  // CHECK-LABEL: ostrel.container sym @Regs {
  ostrel.container sym @Regs {
    // CHECK-NEXT: %d = ostrel.port.input sym @d : i8
    %d = ostrel.port.input sym @d : i8
    // CHECK-NEXT: %q = ostrel.port.output sym @q : i8
    %q = ostrel.port.output sym @q : i8
    // CHECK-NEXT: ostrel.var @state : memref<i8> {note}
    ostrel.var @state : memref<i8> {note}
  }

  // CHECK-LABEL: ostrel.class sym @Wires {
  ostrel.class sym @Wires {
    // CHECK-NEXT: %w, %w.out = ostrel.wire.input @w : i32{{$}}
    %w, %wo = ostrel.wire.input @w : i32
    // The name hint of a wire is kept in its attribute dictionary.
    // CHECK-NEXT: %d, %d.out = ostrel.wire.input @w2 : i32 {name = "d"}
    %x, %xo = ostrel.wire.input @w2 : i32 {name = "d"}
    // CHECK-NEXT: %o = ostrel.wire.output @o, %w.out : i32{{$}}
    %o = ostrel.wire.output @o, %wo : i32
    // CHECK-NEXT: %e = ostrel.wire.output @o2, %d.out : i32 {name = "e"}
    %e = ostrel.wire.output @o2, %xo : i32 {name = "e"}
    // CHECK-NEXT: %w.val = ostrel.port.read %w : !ostrel.portref<in i32>
    %r = ostrel.port.read %w : !ostrel.portref<in i32>
    // CHECK-NEXT: %o.val = ostrel.port.read %o : !ostrel.portref<out i32>
    %s = ostrel.port.read %o : !ostrel.portref<out i32>
    // CHECK-NEXT: ostrel.port.write %d, %o.val : !ostrel.portref<in i32>
    ostrel.port.write %x, %s : !ostrel.portref<in i32>
    // Wires may carry port and scope references.
    // CHECK-NEXT: %pw, %pw.out = ostrel.wire.input @pw : !ostrel.portref<in i1>
    %pw, %pwo = ostrel.wire.input @pw : !ostrel.portref<in i1>
    // CHECK-NEXT: %sw, %sw.out = ostrel.wire.input @sw : !ostrel.scoperef
    %sw, %swo = ostrel.wire.input @sw : !ostrel.scoperef
  }

  // CHECK-LABEL: ostrel.container sym @User top_level {
  ostrel.container sym @User top_level {
    // Port accesses may come before the instance they use.
    // CHECK: %adder.a.ref = ostrel.get_port %adder, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>{{$}}
    %pa = ostrel.get_port %adder, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    // CHECK: %adder = ostrel.instance @adder, <@top::@Adder>
    %adder = ostrel.instance @adder, <@top::@Adder>
    // An input port through an `out` reference, an output port through an
    // `in` reference.
    // CHECK: %adder.b.ref = ostrel.get_port %adder, @b : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    %pb = ostrel.get_port %adder, @b : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    // CHECK: %adder.sum.ref = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32> {note}
    %ps = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32> {note}
    // CHECK: %adder.a.ref.val = ostrel.port.read %adder.a.ref : !ostrel.portref<in i32>
    %va = ostrel.port.read %pa : !ostrel.portref<in i32>
    // CHECK: ostrel.port.write %adder.b.ref, %adder.a.ref.val : !ostrel.portref<out i32>
    ostrel.port.write %pb, %va : !ostrel.portref<out i32>
    // CHECK: %adder.sum.ref.val = ostrel.port.read %adder.sum.ref
    %vs = ostrel.port.read %ps : !ostrel.portref<in i32>

    // Through a path and a container instance.
    // CHECK: %regs = ostrel.container.instance @regs, <@top::@Regs>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    // CHECK: %regs.d.ref = ostrel.get_port %regs, @d
    %pd = ostrel.get_port %regs, @d : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<in i8>
    // CHECK: %parent.regs = ostrel.path
    %path = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
    // CHECK: %parent.regs.q.ref = ostrel.get_port %parent.regs, @q : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<out i8>
    %pq = ostrel.get_port %path, @q : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<out i8>
    // CHECK: %parent.regs.q.ref.val = ostrel.port.read %parent.regs.q.ref : !ostrel.portref<out i8>
    %vq = ostrel.port.read %pq : !ostrel.portref<out i8>
    // CHECK: ostrel.port.write %regs.d.ref, %parent.regs.q.ref.val
    ostrel.port.write %pd, %vq : !ostrel.portref<in i8>

    // A wire's port type is its reference type.
    // CHECK: %wires = ostrel.instance @wires, <@top::@Wires>
    %wires = ostrel.instance @wires, <@top::@Wires>
    // CHECK: %wires.w.ref = ostrel.get_port %wires, @w : !ostrel.scoperef<@top::@Wires> -> !ostrel.portref<in !ostrel.portref<in i32>>
    %pw = ostrel.get_port %wires, @w : !ostrel.scoperef<@top::@Wires> -> !ostrel.portref<in !ostrel.portref<in i32>>

    // Variables are named after their symbol.
    // CHECK: %acc = ostrel.get_var %adder, @acc : !ostrel.scoperef<@top::@Adder> -> memref<4xi32>{{$}}
    %acc = ostrel.get_var %adder, @acc : !ostrel.scoperef<@top::@Adder> -> memref<4xi32>
    // CHECK: %state = ostrel.get_var %parent.regs, @state {note} : !ostrel.scoperef<@top::@Regs> -> memref<i8>
    %st = ostrel.get_var %path, @state {note} : !ostrel.scoperef<@top::@Regs> -> memref<i8>
  }
}

// An opaque scope names no scope, so a port access through one is not looked
// up. A block argument is named after its position.
// CHECK-LABEL: ostrel.design @opaque {
ostrel.design @opaque {
  // CHECK-NEXT: ostrel.class sym @Any {
  // CHECK-NEXT: ^bb0(%arg0: !ostrel.scoperef):
  ostrel.class sym @Any {
  ^bb0(%scope: !ostrel.scoperef):
    // CHECK-NEXT: %arg0.anything.ref = ostrel.get_port %arg0, @anything : !ostrel.scoperef -> !ostrel.portref<in i1>
    %any = ostrel.get_port %scope, @anything : !ostrel.scoperef -> !ostrel.portref<in i1>
    // CHECK-NEXT: %arg0.anything.ref.val = ostrel.port.read %arg0.anything.ref
    %v = ostrel.port.read %any : !ostrel.portref<in i1>
  }
}

// A variable may stand outside a class or container; the generic form of a
// port reads like its custom form.
// CHECK-LABEL: ostrel.design @loose {
ostrel.design @loose {
  // CHECK-NEXT: ostrel.var @v : memref<2x2xf32>
  ostrel.var @v : memref<2x2xf32>
  // CHECK-NEXT: ostrel.class sym @K {
  ostrel.class sym @K {
    // CHECK-NEXT: %p = ostrel.port.input sym @p : i1
    %p = ostrel.port.input sym @p : i1
    // CHECK-NEXT: %q = ostrel.port.output sym @q : i1
    %q = "ostrel.port.output"() <{inner_sym = #brell.inner_sym<@q>, type = i1}> : () -> !ostrel.portref<out i1>
  }
}

// A port access whose scope comes from an operation that names nothing (here
// an `arith.select` of two instances) is named from the dot on, and printing
// this valid IR reports nothing (the RUN line reads the diagnostics too, and
// no "error" may appear). Found by the strict fuzz harness.
// CHECK-LABEL: ostrel.design @unnamed_scope {
ostrel.design @unnamed_scope {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : i32
  }
  ostrel.class sym @B {
    %c = "test.value"() : () -> i1
    %x = ostrel.instance @x, <@unnamed_scope::@A>
    %y = ostrel.instance @y, <@unnamed_scope::@A>
    %s = arith.select %c, %x, %y : !ostrel.scoperef<@unnamed_scope::@A>
    // CHECK: %.a.ref = ostrel.get_port %{{.*}}, @a
    %p = ostrel.get_port %s, @a : !ostrel.scoperef<@unnamed_scope::@A> -> !ostrel.portref<in i32>
  }
}
