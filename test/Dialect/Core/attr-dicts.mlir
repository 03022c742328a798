// RUN: ostrel-opt %s | FileCheck %s

// Discardable attributes on every operation that has properties print in
// name order after the syntax, with a wire's display name among them.

ostrel.design @top attributes {z = 1, a = "x"} {
  ostrel.class "disp" sym @A attributes {b = 2} {
    %in = ostrel.port.input "in" sym @in : i32 {a = 1, zz = 2}
    %out = ostrel.port.output sym @out : i32 {m = unit}
    %w, %w.out = ostrel.wire.input @w : i32 {name = "wn", a = 1, zz = 3}
    %w2, %w2.out = ostrel.wire.input @w2 : i32 {b = 1}
    %w3 = ostrel.wire.output @w3, %w.out : i32 {name = "wx", z = 1}
    ostrel.var @v : memref<i32> {q = 1}
    ostrel.container sym @C top_level attributes {k = 1} {}
    %i = ostrel.instance @i, <@top::@B> {o = 1}
    %c = ostrel.container.instance @c, <@top::@C> {p = 1}
    %gv = ostrel.get_var %i, @bv {gv = 1} : !ostrel.scoperef<@top::@B> -> memref<i32>
    %p = ostrel.path [#ostrel.step<child, @i : !ostrel.scoperef<@top::@B>>] {r = 1}
    %g = ostrel.get_port %i, @bin : !ostrel.scoperef<@top::@B> -> !ostrel.portref<in i32> {s = 1}
    ostrel.method @m(%x: i32) -> i32 attributes {t = 1} {
      %r = ostrel.call <@top::@m>(%x) {u = 1} : (i32) -> i32
      %s = ostrel.sblock (%y : i32 = %r) -> (i32) attributes {maxThreads = 2, v = 1} {
        ostrel.sblock.return %y : i32
      }
      ostrel.return %s : i32
    }
  }
  ostrel.class sym @B {
    ostrel.method @m2(%x: i32) -> i32 attributes {res_attrs = [{bar}], c = 1, arg_attrs = [{foo}], zz = 2} {
      ostrel.return %x : i32
    }
    %bin = ostrel.port.input sym @bin : i32
    ostrel.var @bv : memref<i32>
  }
}

// CHECK-LABEL: ostrel.design @top attributes {a = "x", z = 1 : i64} {
// CHECK: ostrel.class "disp" sym @A attributes {b = 2 : i64} {
// CHECK: %in = ostrel.port.input "in" sym @in : i32 {a = 1 : i64, zz = 2 : i64}
// CHECK: %out = ostrel.port.output sym @out : i32 {m}
// CHECK: %wn, %wn.out = ostrel.wire.input @w : i32 {a = 1 : i64, name = "wn", zz = 3 : i64}
// CHECK: %w2, %w2.out = ostrel.wire.input @w2 : i32 {b = 1 : i64}
// CHECK: %wx = ostrel.wire.output @w3, %wn.out : i32 {name = "wx", z = 1 : i64}
// CHECK: ostrel.var @v : memref<i32> {q = 1 : i64}
// CHECK: ostrel.container sym @C top_level attributes {k = 1 : i64} {
// CHECK: %i = ostrel.instance @i, <@top::@B> {o = 1 : i64}
// CHECK: %c = ostrel.container.instance @c, <@top::@C> {p = 1 : i64}
// CHECK: %bv = ostrel.get_var %i, @bv {gv = 1 : i64} : !ostrel.scoperef<@top::@B> -> memref<i32>
// CHECK: %i_0 = ostrel.path [#ostrel.step<child, @i : !ostrel.scoperef<@top::@B>> : !ostrel.scoperef<@top::@B>] {r = 1 : i64}
// CHECK: %i.bin.ref = ostrel.get_port %i, @bin : !ostrel.scoperef<@top::@B> -> !ostrel.portref<in i32> {s = 1 : i64}
// CHECK: ostrel.method @m(%x: i32)  -> i32 attributes {t = 1 : i64} {
// CHECK: %0 = ostrel.call <@top::@m>(%x) {u = 1 : i64} : (i32) -> i32
// CHECK: %1 = ostrel.sblock (%arg0 : i32 = %0) -> i32 attributes {maxThreads = 2 : i64, v = 1 : i64} {
// CHECK: ostrel.sblock.return %arg0 : i32
// CHECK: ostrel.return %1 : i32
// CHECK: ostrel.class sym @B {
// CHECK: ostrel.method @m2(%x: i32)  -> i32 attributes {arg_attrs = [{foo}], c = 1 : i64, res_attrs = [{bar}], zz = 2 : i64} {
// CHECK: ostrel.return %x : i32
// CHECK: %bin = ostrel.port.input sym @bin : i32
// CHECK: ostrel.var @bv : memref<i32>
