// RUN: ostrel-opt %s --ostrel-inline-sblocks | FileCheck %s
// A second run changes nothing, and the output passes the checks.
// RUN: ostrel-opt %s --ostrel-inline-sblocks > %t.once
// RUN: ostrel-opt %t.once --ostrel-inline-sblocks > %t.twice
// RUN: diff %t.once %t.twice
// RUN: ostrel-opt %t.once --ostrel-check -o /dev/null

// Static blocks of both kinds, wherever they stand and however deep, become
// their bodies: block arguments are the inputs, results the returned
// values. `maxThreads` changes nothing, inline markers go, and a block of
// dataflow values stays.

ostrel.design @d {
  // CHECK-LABEL: ostrel.class sym @Unit
  ostrel.class sym @Unit {
    %i = ostrel.port.input sym @i : i8
    %o = ostrel.port.output sym @o : i8
    %v = ostrel.port.read %i : !ostrel.portref<in i8>
    // A block in a unit's body, using a value from outside and one defined
    // after it (the body is a graph region).
    // CHECK:      %[[V:.+]] = ostrel.port.read %i
    // CHECK-NEXT: %[[A:.+]] = arith.addi %[[V]], %[[K:.+]] : i8
    // CHECK-NEXT: ostrel.port.write %o, %[[A]]
    // CHECK-NEXT: %[[K]] = arith.constant 5 : i8
    // CHECK-NOT:  ostrel.sblock
    %r = ostrel.sblock(%a : i8 = %v) -> i8 attributes {maxThreads = 4 : i64} {
      %s = arith.addi %a, %k : i8
      ostrel.sblock.return %s : i8
    }
    ostrel.port.write %o, %r : !ostrel.portref<out i8>
    %k = arith.constant 5 : i8
  }

  // CHECK-LABEL: ostrel.class sym @Methods
  ostrel.class sym @Methods {
    // Nested blocks, the inner one isolated, in a method with markers.
    // CHECK:      ostrel.method @m(%x: i8, %y: i8)  -> (i8, i8) {
    // CHECK-NEXT:   %[[X:.+]] = arith.xori %x, %y : i8
    // CHECK-NEXT:   %[[M:.+]] = arith.muli %[[X]], %x : i8
    // CHECK-NEXT:   ostrel.return %[[M]], %x : i8, i8
    // CHECK-NEXT: }
    ostrel.method @m(%x: i8, %y: i8) -> (i8, i8) {
      ostrel.sblock.inline.begin
      %r:2 = ostrel.sblock(%a : i8 = %x, %b : i8 = %y) -> (i8, i8) {
        %t = ostrel.sblock.isolated(%c : i8 = %a, %e : i8 = %b) -> i8 {
          %u = arith.xori %c, %e : i8
          ostrel.sblock.return %u : i8
        }
        %w = arith.muli %t, %x : i8
        ostrel.sblock.return %w, %a : i8, i8
      }
      ostrel.sblock.inline.end
      ostrel.return %r#0, %r#1 : i8, i8
    }
    // A block of dataflow values has no hardware form: it stays, and so
    // does an ordinary block nested in it, which is inlined into it.
    // CHECK:      ostrel.method @tamb(%x: !tamb.value<i8>)  -> !tamb.value<i8> {
    // CHECK-NEXT:   ostrel.sblock.tamb (%{{.+}} : !tamb.value<i8> = %x) -> !tamb.value<i8> {
    // CHECK-NEXT:     arith.addi
    // CHECK-NEXT:     ostrel.sblock.return
    ostrel.method @tamb(%x: !tamb.value<i8>) -> !tamb.value<i8> {
      %r = ostrel.sblock.tamb(%a : !tamb.value<i8> = %x) -> !tamb.value<i8> {
        %s = ostrel.sblock(%b : i8 = %a) -> i8 {
          %t = arith.addi %b, %b : i8
          ostrel.sblock.return %t : i8
        }
        ostrel.sblock.return %s : i8
      }
      ostrel.return %r : !tamb.value<i8>
    }
    // A block without inputs or outputs leaves only its operations.
    // CHECK:      ostrel.method @empty()  -> () {
    // CHECK-NEXT:   arith.constant 1 : i8
    // CHECK-NEXT:   ostrel.return
    ostrel.method @empty() {
      ostrel.sblock() {
        %c = arith.constant 1 : i8
        ostrel.sblock.return
      }
      ostrel.return
    }
  }
}
