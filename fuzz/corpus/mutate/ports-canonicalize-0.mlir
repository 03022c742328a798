ostrel.design @top {
  ostrel.class sym @OutputPortForwards {
    %q = ostrel.port.output sym @q : i32
    %v = "test.value"() : () -> i32
    %r1 = ostrel.port.read %q : !ostrel.portref<out i32>
    ostrel.port.write %q, %v : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %q : !ostrel.portref<out i32>
    "test.use"(%r1, %r2) : (i32, i32) -> ()
  }
  ostrel.class sym @OutputPortLastWriteWins {
    %q2 = ostrel.port.output sym @q2 : i32
    %a = "test.value"() {first} : () -> i32
    %b = "test.value"() {second} : () -> i32
    ostrel.port.write %q2, %a : !ostrel.portref<out i32>
    ostrel.port.write %q2, %b : !ostrel.portref<out i32>
    %r = ostrel.port.read %q2 : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
  }
  ostrel.class sym @OutputPortReferenceWritten {
    %q3 = ostrel.port.output sym @q3 : i32
    %r = ostrel.port.read %q3 : !ostrel.portref<out i32>
    %holder = ostrel.port.output sym @holder : !ostrel.portref<out i32>
    ostrel.port.write %holder, %q3 : !ostrel.portref<out !ostrel.portref<out i32>>
    "test.use"(%r) : (i32) -> ()
  }
  ostrel.class sym @OutputPortFeedback {
    %q4 = ostrel.port.output sym @q4 : i32
    %r1 = ostrel.port.read %q4 : !ostrel.portref<out i32>
    ostrel.port.write %q4, %r1 : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %q4 : !ostrel.portref<out i32>
    "test.use"(%r1, %r2) : (i32, i32) -> ()
  }
  ostrel.class sym @OutputPortUnchanged {
    %unwritten = ostrel.port.output sym @unwritten : i32
    %r = ostrel.port.read %unwritten : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
    %written = ostrel.port.output sym @written : i32
    %v = "test.value"() : () -> i32
    ostrel.port.write %written, %v : !ostrel.portref<out i32>
    %unused = ostrel.port.output sym @unused : i32
    %in = ostrel.port.input sym @in : i32
    ostrel.port.write %in, %v : !ostrel.portref<in i32>
    %ir = ostrel.port.read %in : !ostrel.portref<in i32>
    "test.use"(%ir) : (i32) -> ()
    %in2 = ostrel.port.input sym @in2 : i32
    ostrel.port.write %in2, %v : !ostrel.portref<in i32>
    %dead = ostrel.port.read %in2 : !ostrel.portref<in i32>
  }
  ostrel.container sym @InputWireFolds {
    %w, %w.out = ostrel.wire.input @w : i32
    %v = "test.value"() : () -> i32
    ostrel.port.write %w, %v : !ostrel.portref<in i32>
    "test.use"(%w.out, %w.out) : (i32, i32) -> ()
    %u, %u.out = ostrel.wire.input @u : i32
    %uv = "test.value"() {unused} : () -> i32
    ostrel.port.write %u, %uv : !ostrel.portref<in i32>
  }
  ostrel.container sym @InputWireUnchanged {
    %v = "test.value"() : () -> i32
    %twice, %twice.out = ostrel.wire.input @twice : i32
    ostrel.port.write %twice, %v : !ostrel.portref<in i32>
    ostrel.port.write %twice, %v : !ostrel.portref<in i32>
    %rw, %rw.out = ostrel.wire.input @rw : i32
    ostrel.port.write %rw, %v : !ostrel.portref<in i32>
    %r = ostrel.port.read %rw : !ostrel.portref<in i32>
    %ro, %ro.out = ostrel.wire.input @ro : i32
    %r2 = ostrel.port.read %ro : !ostrel.portref<in i32>
    %idle, %idle.out = ostrel.wire.input @idle : i32
    %other, %other.out = ostrel.wire.input @other : i32
    "test.use"(%other) : (!ostrel.portref<in i32>) -> ()
    %self, %self.out = ostrel.wire.input @self : i32
    ostrel.port.write %self, %self.out : !ostrel.portref<in i32>
    "test.use"(%twice.out, %rw.out, %r, %ro.out, %r2, %idle.out, %other.out, %self.out) : (i32, i32, i32, i32, i32, i32, i32, i32) -> ()
  }
  ostrel.class sym @OutputWireFolds {
    %v = "test.value"() : () -> i32
    %o = ostrel.wire.output @o, %v : i32
    %r = ostrel.port.read %o : !ostrel.portref<out i32>
    "test.use"(%r) : (i32) -> ()
  }
  ostrel.class sym @OutputWireUnchanged {
    %v = "test.value"() : () -> i32
    %twice = ostrel.wire.output @owtwice, %v : i32 {name = "twice"}
    %r1 = ostrel.port.read %twice : !ostrel.portref<out i32>
    %r2 = ostrel.port.read %twice : !ostrel.portref<out i32>
    %idle = ostrel.wire.output @owidle, %v : i32 {name = "idle"}
    %written = ostrel.wire.output @owwritten, %v : i32 {name = "written"}
    ostrel.port.write %written, %v : !ostrel.portref<out i32>
    %loop = ostrel.wire.output @owloop, %lr : i32 {name = "loop"}
    %lr = ostrel.port.read %loop : !ostrel.portref<out i32>
    "test.use"(%r1, %r2, %lr) : (i32, i32, i32) -> ()
  }
}
