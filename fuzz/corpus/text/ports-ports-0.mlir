ostrel.design @top {
  ostrel.class "adder" sym @Adder {
    %0 = ostrel.port.input "a" sym @a : i32
    %1 = ostrel.port.input sym @b : i32
    %2 = ostrel.port.output "total" sym @sum : i32
    %3 = ostrel.port.read %0 : !ostrel.portref<in i32>
    %4 = ostrel.port.read %1 : !ostrel.portref<in i32>
    %5 = arith.addi %3, %4 : i32
    ostrel.port.write %2, %5 : !ostrel.portref<out i32>
    %6 = ostrel.port.read %2 : !ostrel.portref<out i32>
    ostrel.port.write %0, %6 : !ostrel.portref<in i32>
    %7 = ostrel.port.read %0 {note = 1} : !ostrel.portref<in i32>
    ostrel.port.write %0, %7 {note = 2} : !ostrel.portref<in i32>
    %8 = ostrel.port.output sym @carry : i1 {note = "x"}
    %9 = ostrel.port.input sym @nested : !ostrel.portref<out i8>
    ostrel.var @acc : memref<4xi32>
  }
  ostrel.container sym @Regs {
    %d = ostrel.port.input sym @d : i8
    %q = ostrel.port.output sym @q : i8
    ostrel.var @state : memref<i8> {note}
  }
  ostrel.class sym @Wires {
    %w, %wo = ostrel.wire.input @w : i32
    %x, %xo = ostrel.wire.input @w2 : i32 {name = "d"}
    %o = ostrel.wire.output @o, %wo : i32
    %e = ostrel.wire.output @o2, %xo : i32 {name = "e"}
    %r = ostrel.port.read %w : !ostrel.portref<in i32>
    %s = ostrel.port.read %o : !ostrel.portref<out i32>
    ostrel.port.write %x, %s : !ostrel.portref<in i32>
    %pw, %pwo = ostrel.wire.input @pw : !ostrel.portref<in i1>
    %sw, %swo = ostrel.wire.input @sw : !ostrel.scoperef
  }
  ostrel.container sym @User top_level {
    %pa = ostrel.get_port %adder, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    %adder = ostrel.instance @adder, <@top::@Adder>
    %pb = ostrel.get_port %adder, @b : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    %ps = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32> {note}
    %va = ostrel.port.read %pa : !ostrel.portref<in i32>
    ostrel.port.write %pb, %va : !ostrel.portref<out i32>
    %vs = ostrel.port.read %ps : !ostrel.portref<in i32>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    %pd = ostrel.get_port %regs, @d : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<in i8>
    %path = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>, #ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
    %pq = ostrel.get_port %path, @q : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<out i8>
    %vq = ostrel.port.read %pq : !ostrel.portref<out i8>
    ostrel.port.write %pd, %vq : !ostrel.portref<in i8>
    %wires = ostrel.instance @wires, <@top::@Wires>
    %pw = ostrel.get_port %wires, @w : !ostrel.scoperef<@top::@Wires> -> !ostrel.portref<in !ostrel.portref<in i32>>
    %acc = ostrel.get_var %adder, @acc : !ostrel.scoperef<@top::@Adder> -> memref<4xi32>
    %st = ostrel.get_var %path, @state {note} : !ostrel.scoperef<@top::@Regs> -> memref<i8>
  }
}
ostrel.design @opaque {
  ostrel.class sym @Any {
  ^bb0(%scope: !ostrel.scoperef):
    %any = ostrel.get_port %scope, @anything : !ostrel.scoperef -> !ostrel.portref<in i1>
    %v = ostrel.port.read %any : !ostrel.portref<in i1>
  }
}
ostrel.design @loose {
  ostrel.var @v : memref<2x2xf32>
  ostrel.class sym @K {
    %p = ostrel.port.input sym @p : i1
    %q = "ostrel.port.output"() <{inner_sym = #brell.inner_sym<@q>, type = i1}> : () -> !ostrel.portref<out i1>
  }
}
