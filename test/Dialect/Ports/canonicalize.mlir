// RUN: ostrel-opt %s --split-input-file --canonicalize="test-convergence" --allow-unregistered-dialect | FileCheck %s

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortForwards {
  ostrel.class sym @OutputPortForwards {
    // Both reads take the written value; the write and the port stay.
    // CHECK-NEXT: %q = ostrel.port.output sym @q : i32
    // CHECK-NEXT: %[[V:.*]] = "test.value"() : () -> i32
    // CHECK-NEXT: ostrel.port.write %q, %[[V]] : !ostrel.portref<out i32>
    // CHECK-NEXT: "test.use"(%[[V]], %[[V]]) : (i32, i32) -> ()
    // CHECK-NEXT: }
    %q = ostrel.port.output sym @q : i32
    %v = "test.value"() : () -> i32
    %r1 = ostrel.port.read %q : !ostrel.portref<out i32>
    ostrel.port.write %q, %v : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %q : !ostrel.portref<out i32>
    "test.use"(%r1, %r2) : (i32, i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortTwoDrivers {
  ostrel.class sym @OutputPortTwoDrivers {
    // Written twice through its own reference: neither write is the port's
    // value, so every read stays, whatever the order of reads and writes and
    // even when both writes carry the same value.
    // CHECK-NEXT: %q2 = ostrel.port.output sym @q2 : i32
    // CHECK-NEXT: %[[A:.*]] = "test.value"() {first}
    // CHECK-NEXT: %[[B:.*]] = "test.value"() {second}
    // CHECK-NEXT: %[[R1:.*]] = ostrel.port.read %q2
    // CHECK-NEXT: ostrel.port.write %q2, %[[A]]
    // CHECK-NEXT: ostrel.port.write %q2, %[[B]]
    // CHECK-NEXT: %[[R2:.*]] = ostrel.port.read %q2
    // CHECK-NEXT: %same = ostrel.port.output sym @same : i32
    // CHECK-NEXT: ostrel.port.write %same, %[[A]]
    // CHECK-NEXT: %[[R3:.*]] = ostrel.port.read %same
    // CHECK-NEXT: ostrel.port.write %same, %[[A]]
    // CHECK-NEXT: "test.use"(%[[R1]], %[[R2]], %[[R3]])
    // CHECK-NEXT: }
    %q2 = ostrel.port.output sym @q2 : i32
    %a = "test.value"() {first} : () -> i32
    %b = "test.value"() {second} : () -> i32
    %r1 = ostrel.port.read %q2 : !ostrel.portref<out i32>
    ostrel.port.write %q2, %a : !ostrel.portref<out i32>
    ostrel.port.write %q2, %b : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %q2 : !ostrel.portref<out i32>
    %same = ostrel.port.output sym @same : i32
    ostrel.port.write %same, %a : !ostrel.portref<out i32>
    %r3 = ostrel.port.read %same : !ostrel.portref<out i32>
    ostrel.port.write %same, %a : !ostrel.portref<out i32>
    "test.use"(%r1, %r2, %r3) : (i32, i32, i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortOutOfSight {
  ostrel.class sym @OutputPortOutOfSight {
    // The only write stands in a static block and writes a value defined
    // there: the read outside cannot see it and stays.
    // CHECK: ostrel.sblock (%[[A:.*]] : i32 = %{{.*}}) {
    // CHECK-NEXT: ostrel.port.write %q5, %[[A]]
    // CHECK: %[[R:.*]] = ostrel.port.read %q5
    // CHECK: "test.use"(%[[R]])
    %q5 = ostrel.port.output sym @q5 : i32
    %x = "test.value"() : () -> i32
    ostrel.sblock(%a : i32 = %x) {
      ostrel.port.write %q5, %a : !ostrel.portref<out i32>
    }
    %r = ostrel.port.read %q5 : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
    // Read and written in one static block, whose body keeps SSA order: the
    // read comes before the written value is defined and stays.
    // CHECK: ostrel.sblock () {
    // CHECK-NEXT: %[[R6:.*]] = ostrel.port.read %q6
    // CHECK-NEXT: "test.use"(%[[R6]])
    %q6 = ostrel.port.output sym @q6 : i32
    ostrel.sblock() {
      %r6 = ostrel.port.read %q6 : !ostrel.portref<out i32>
      "test.use"(%r6) : (i32) -> ()
      %v6 = "test.value"() : () -> i32
      ostrel.port.write %q6, %v6 : !ostrel.portref<out i32>
    }
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortReferenceWritten {
  ostrel.class sym @OutputPortReferenceWritten {
    // The reference written as a value into another port is no write of
    // this port: its read stays.
    // CHECK: %[[R:.*]] = ostrel.port.read %q3
    // CHECK: ostrel.port.write %holder, %q3
    // CHECK: "test.use"(%[[R]])
    %q3 = ostrel.port.output sym @q3 : i32
    %r = ostrel.port.read %q3 : !ostrel.portref<out i32>
    %holder = ostrel.port.output sym @holder : !ostrel.portref<out i32>
    ostrel.port.write %holder, %q3 : !ostrel.portref<out !ostrel.portref<out i32>>
    "test.use"(%r) : (i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortFeedback {
  ostrel.class sym @OutputPortFeedback {
    // The written value is itself a read of the port: the other read takes
    // it, and that read stays.
    // CHECK-NEXT: %q4 = ostrel.port.output sym @q4 : i32
    // CHECK-NEXT: %[[R:.*]] = ostrel.port.read %q4
    // CHECK-NEXT: ostrel.port.write %q4, %[[R]]
    // CHECK-NEXT: "test.use"(%[[R]], %[[R]])
    %q4 = ostrel.port.output sym @q4 : i32
    %r1 = ostrel.port.read %q4 : !ostrel.portref<out i32>
    ostrel.port.write %q4, %r1 : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %q4 : !ostrel.portref<out i32>
    "test.use"(%r1, %r2) : (i32, i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputPortUnchanged {
  ostrel.class sym @OutputPortUnchanged {
    // Read but never written: nothing to forward.
    // CHECK: %[[R:.*]] = ostrel.port.read %unwritten
    // CHECK: "test.use"(%[[R]])
    %unwritten = ostrel.port.output sym @unwritten : i32
    %r = ostrel.port.read %unwritten : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
    // Written but never read, and not used at all.
    // CHECK: %written = ostrel.port.output sym @written
    // CHECK: ostrel.port.write %written
    // CHECK: %unused = ostrel.port.output sym @unused
    %written = ostrel.port.output sym @written : i32
    %v = "test.value"() : () -> i32
    ostrel.port.write %written, %v : !ostrel.portref<out i32>
    %unused = ostrel.port.output sym @unused : i32
    // An input port has no pattern.
    // CHECK: %in = ostrel.port.input sym @in
    // CHECK: %[[IR:.*]] = ostrel.port.read %in
    // CHECK: "test.use"(%[[IR]])
    %in = ostrel.port.input sym @in : i32
    ostrel.port.write %in, %v : !ostrel.portref<in i32>
    %ir = ostrel.port.read %in : !ostrel.portref<in i32>
    "test.use"(%ir) : (i32) -> ()
    // A read without uses is removed as dead; the write stays.
    // CHECK: %in2 = ostrel.port.input sym @in2
    // CHECK-NEXT: ostrel.port.write %in2
    // CHECK-NEXT: }
    %in2 = ostrel.port.input sym @in2 : i32
    ostrel.port.write %in2, %v : !ostrel.portref<in i32>
    %dead = ostrel.port.read %in2 : !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.container sym @InputWireFolds {
  ostrel.container sym @InputWireFolds {
    // Written once: both uses of the output take the written value. The
    // wire and its write stay: a unit outside may reach the wire by name.
    // CHECK-NEXT: %w, %w.out = ostrel.wire.input @w : i32
    // CHECK-NEXT: %[[V:.*]] = "test.value"() : () -> i32
    // CHECK-NEXT: ostrel.port.write %w, %[[V]]
    // CHECK-NEXT: "test.use"(%[[V]], %[[V]])
    // Written once, output unused: nothing to forward, nothing goes.
    // CHECK-NEXT: %u, %u.out = ostrel.wire.input @u : i32
    // CHECK-NEXT: %[[U:.*]] = "test.value"() {unused}
    // CHECK-NEXT: ostrel.port.write %u, %[[U]]
    // CHECK-NEXT: }
    %w, %w.out = ostrel.wire.input @w : i32
    %v = "test.value"() : () -> i32
    ostrel.port.write %w, %v : !ostrel.portref<in i32>
    "test.use"(%w.out, %w.out) : (i32, i32) -> ()
    %u, %u.out = ostrel.wire.input @u : i32
    %uv = "test.value"() {unused} : () -> i32
    ostrel.port.write %u, %uv : !ostrel.portref<in i32>
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.container sym @InputWireUnchanged {
  ostrel.container sym @InputWireUnchanged {
    %v = "test.value"() : () -> i32
    // Written twice.
    // CHECK: %twice, %twice.out = ostrel.wire.input @twice
    %twice, %twice.out = ostrel.wire.input @twice : i32
    ostrel.port.write %twice, %v : !ostrel.portref<in i32>
    ostrel.port.write %twice, %v : !ostrel.portref<in i32>
    // Written once and read once.
    // CHECK: %rw, %rw.out = ostrel.wire.input @rw
    %rw, %rw.out = ostrel.wire.input @rw : i32
    ostrel.port.write %rw, %v : !ostrel.portref<in i32>
    %r = ostrel.port.read %rw : !ostrel.portref<in i32>
    // Read once only.
    // CHECK: %ro, %ro.out = ostrel.wire.input @ro
    %ro, %ro.out = ostrel.wire.input @ro : i32
    %r2 = ostrel.port.read %ro : !ostrel.portref<in i32>
    // Never used.
    // CHECK: %idle, %idle.out = ostrel.wire.input @idle
    %idle, %idle.out = ostrel.wire.input @idle : i32
    // Used once by another operation.
    // CHECK: %other, %other.out = ostrel.wire.input @other
    %other, %other.out = ostrel.wire.input @other : i32
    "test.use"(%other) : (!ostrel.portref<in i32>) -> ()
    // Driven by its own output.
    // CHECK: %self, %self.out = ostrel.wire.input @self
    // CHECK-NEXT: ostrel.port.write %self, %self.out
    %self, %self.out = ostrel.wire.input @self : i32
    ostrel.port.write %self, %self.out : !ostrel.portref<in i32>
    // Written in a static block with a value defined there, out of sight of
    // the output's users.
    // CHECK: %nested, %nested.out = ostrel.wire.input @nested
    // CHECK: ostrel.port.write %nested
    %nested, %nested.out = ostrel.wire.input @nested : i32
    ostrel.sblock(%a : i32 = %v) {
      ostrel.port.write %nested, %a : !ostrel.portref<in i32>
    }
    "test.use"(%twice.out, %rw.out, %r, %ro.out, %r2, %idle.out, %other.out, %self.out, %nested.out) : (i32, i32, i32, i32, i32, i32, i32, i32, i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputWireFolds {
  ostrel.class sym @OutputWireFolds {
    // Read once: the read's users take the input; the wire stays.
    // CHECK-NEXT: %[[V:.*]] = "test.value"() : () -> i32
    // CHECK-NEXT: %o = ostrel.wire.output @o, %[[V]] : i32
    // CHECK-NEXT: "test.use"(%[[V]])
    // CHECK-NEXT: }
    %v = "test.value"() : () -> i32
    %o = ostrel.wire.output @o, %v : i32
    %r = ostrel.port.read %o : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
  }
}

// -----

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @OutputWireUnchanged {
  ostrel.class sym @OutputWireUnchanged {
    %v = "test.value"() : () -> i32
    // Read twice.
    // CHECK: %twice = ostrel.wire.output @owtwice
    %twice = ostrel.wire.output @owtwice, %v : i32 {name = "twice"}
    %r1 = ostrel.port.read %twice : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %twice : !ostrel.portref<out i32>
    // Never read.
    // CHECK: %idle = ostrel.wire.output @owidle
    %idle = ostrel.wire.output @owidle, %v : i32 {name = "idle"}
    // Written once instead.
    // CHECK: %written = ostrel.wire.output @owwritten
    // CHECK: ostrel.port.write %written
    %written = ostrel.wire.output @owwritten, %v : i32 {name = "written"}
    ostrel.port.write %written, %v : !ostrel.portref<out i32>
    // Its input is its own read.
    // CHECK: %loop = ostrel.wire.output @owloop, %[[LOOP:.*]] : i32
    // CHECK: %[[LOOP]] = ostrel.port.read %loop
    %loop = ostrel.wire.output @owloop, %lr : i32 {name = "loop"}
    %lr = ostrel.port.read %loop : !ostrel.portref<out i32>
    "test.use"(%r1, %r2, %lr) : (i32, i32, i32) -> ()
  }
}

// -----

// Wires another unit reaches through an instance keep their names: the
// output still resolves every access.
// CHECK-LABEL: ostrel.design @reach {
// CHECK:         %t, %t.out = ostrel.wire.input @t : i32
// CHECK:         %o = ostrel.wire.output @o
// CHECK:         ostrel.get_port %a, @t
// CHECK:         ostrel.get_port %a, @o
ostrel.design @reach {
  ostrel.class sym @A {
    %t, %t.out = ostrel.wire.input @t : i32
    %v = "test.value"() : () -> i32
    ostrel.port.write %t, %v : !ostrel.portref<in i32>
    %o = ostrel.wire.output @o, %t.out : i32
    %r = ostrel.port.read %o : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
  }
  ostrel.container sym @Top top_level {
    %a = ostrel.instance @a, <@reach::@A>
    %pt = ostrel.get_port %a, @t : !ostrel.scoperef<@reach::@A> -> !ostrel.portref<in !ostrel.portref<in i32>>
    %po = ostrel.get_port %a, @o : !ostrel.scoperef<@reach::@A> -> !ostrel.portref<in !ostrel.portref<out i32>>
    "test.use"(%pt, %po) : (!ostrel.portref<in !ostrel.portref<in i32>>, !ostrel.portref<in !ostrel.portref<out i32>>) -> ()
  }
}
