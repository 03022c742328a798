// RUN: ostrel-opt %s --ostrel-methods-to-units | FileCheck %s --check-prefixes=CHECK,KEEP
// RUN: ostrel-opt %s '--ostrel-methods-to-units=erase-uncalled' | FileCheck %s --check-prefixes=CHECK,ERASE
// The output verifies and passes the checks, and a second run changes
// nothing.
// RUN: ostrel-opt %s '--ostrel-methods-to-units=erase-uncalled' > %t.once
// RUN: ostrel-opt %t.once --ostrel-check -o /dev/null
// RUN: ostrel-opt %t.once '--ostrel-methods-to-units=erase-uncalled' > %t.twice
// RUN: diff %t.once %t.twice

// Each reached method becomes a container in its place, with an input per
// argument and an output per result; each reached call an instance of it,
// with a write per operand and a read per result.

ostrel.design @d {
  // CHECK-LABEL: ostrel.class "alu" sym @Alu {
  ostrel.class "alu" sym @Alu {
    %a = ostrel.port.input sym @a : i8
    %o = ostrel.port.output sym @o : i8
    %p = ostrel.port.output sym @p : i1
    %av = ostrel.port.read %a : !ostrel.portref<in i8>
    // A call in the class's body.
    // CHECK:      %[[TWICE:.+]] = ostrel.container.instance @twice, <@d::@Alu.twice>
    // CHECK-NEXT: %[[X:.+]] = ostrel.get_port %[[TWICE]], @twice.x : !ostrel.scoperef<@d::@Alu.twice> -> !ostrel.portref<in i8>
    // CHECK-NEXT: ostrel.port.write %[[X]], %a.val : !ostrel.portref<in i8>
    // CHECK-NEXT: %[[R:.+]] = ostrel.get_port %[[TWICE]], @twice.result : !ostrel.scoperef<@d::@Alu.twice> -> !ostrel.portref<out i8>
    // CHECK-NEXT: %[[RV:.+]] = ostrel.port.read %[[R]] : !ostrel.portref<out i8>
    // CHECK-NEXT: ostrel.port.write %o, %[[RV]] : !ostrel.portref<out i8>
    %t = ostrel.call <@d::@twice>(%av) : (i8) -> i8
    ostrel.port.write %o, %t : !ostrel.portref<out i8>
    // A second call of another method: two results, unnamed arguments.
    // CHECK:      %[[SPLIT:.+]] = ostrel.container.instance @split, <@d::@Alu.split>
    // CHECK-NEXT: ostrel.get_port %[[SPLIT]], @split.arg0
    // CHECK:      ostrel.get_port %[[SPLIT]], @split.arg1
    // CHECK:      ostrel.get_port %[[SPLIT]], @split.result0
    // CHECK:      ostrel.get_port %[[SPLIT]], @split.result1
    %c = arith.constant 3 : i8
    %s:2 = ostrel.call <@d::@split>(%av, %c) : (i8, i8) -> (i1, i8)
    ostrel.port.write %p, %s#0 : !ostrel.portref<out i1>

    // The method's container, named after the class's display name; the
    // method's body reads its inputs and writes its outputs. A call in it
    // is an instance there, named apart from the first.
    // CHECK:      ostrel.container "alu_twice" sym @Alu.twice {
    // CHECK-NEXT:   %x = ostrel.port.input "x" sym @twice.x : i8
    // CHECK-NEXT:   %result = ostrel.port.output "result" sym @twice.result : i8
    // CHECK-NEXT:   %x.val = ostrel.port.read %x : !ostrel.portref<in i8>
    // ERASE-NEXT:   ostrel.container.instance @inc, <@d::@Alu.inc>
    // ERASE:        ostrel.container.instance @inc_0, <@d::@Alu.inc>
    // While @unused stays, its call keeps @inc, whose name is then taken.
    // KEEP-NEXT:    ostrel.container.instance @inc_0, <@d::@Alu.inc>
    // KEEP:         ostrel.container.instance @inc_1, <@d::@Alu.inc>
    // CHECK:        ostrel.port.write %result, %{{.+}} : !ostrel.portref<out i8>
    // CHECK-NEXT: }
    ostrel.method @twice(%x: i8) -> i8 {
      %y = ostrel.call <@d::@inc>(%x) : (i8) -> i8
      %z = ostrel.call <@d::@inc>(%y) : (i8) -> i8
      ostrel.return %z : i8
    }
    // CHECK:      ostrel.container "alu_inc" sym @Alu.inc {
    // CHECK-NEXT:   %v = ostrel.port.input "v" sym @inc.v : i8
    // CHECK-NEXT:   %result = ostrel.port.output "result" sym @inc.result : i8
    // CHECK-NEXT:   %v.val = ostrel.port.read %v : !ostrel.portref<in i8>
    // CHECK-NEXT:   %c1_i8 = arith.constant 1 : i8
    // CHECK-NEXT:   %[[SUM:.+]] = arith.addi %v.val, %c1_i8 : i8
    // CHECK-NEXT:   ostrel.port.write %result, %[[SUM]] : !ostrel.portref<out i8>
    // CHECK-NEXT: }
    // KEEP-NEXT:  ostrel.method @inc
    ostrel.method @inc(%v: i8) -> i8 {
      %one = arith.constant 1 : i8
      %sum = arith.addi %v, %one : i8
      ostrel.return %sum : i8
    }
    // CHECK:      ostrel.container "alu_split" sym @Alu.split {
    // CHECK-NEXT:   %arg0 = ostrel.port.input "arg0" sym @split.arg0 : i8
    // CHECK-NEXT:   %arg1 = ostrel.port.input "arg1" sym @split.arg1 : i8
    // CHECK-NEXT:   %result0 = ostrel.port.output "result0" sym @split.result0 : i1
    // CHECK-NEXT:   %result1 = ostrel.port.output "result1" sym @split.result1 : i8
    // A method with several blocks is flattened first.
    // CHECK:        arith.select
    // CHECK:        ostrel.port.write %result0,
    // CHECK-NEXT:   ostrel.port.write %result1,
    // CHECK-NEXT: }
    ostrel.method @split(%0: i8, %1: i8) -> (i1, i8) {
      %b = arith.trunci %0 : i8 to i1
      cf.cond_br %b, ^odd, ^even
    ^odd:
      ostrel.return %b, %0 : i1, i8
    ^even:
      ostrel.return %b, %1 : i1, i8
    }

    // Methods no reached call names: kept, or erased with `erase-uncalled`,
    // and dataflow methods with them.
    // KEEP:        ostrel.method @unused
    // KEEP:        ostrel.method @header
    // KEEP:        ostrel.method.df @flow
    // ERASE-NOT:   ostrel.method @unused
    // ERASE-NOT:   ostrel.method @header
    // ERASE-NOT:   ostrel.method.df
    ostrel.method @unused(%x: i8) -> i8 {
      %r = ostrel.call <@d::@inc>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @header(%x: i8) -> i8
    ostrel.method.df @flow(%x: i8) -> i8 {
      %r = ostrel.call <@d::@header>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
  }

  // A container's body places calls as a class's does; a call left inside
  // a block of dataflow values is no placement, so the method it names
  // stays a method beside its container, and so does the method a call in
  // it names.
  // CHECK-LABEL: ostrel.container sym @Top top_level {
  // CHECK:         ostrel.instance @alu, <@d::@Alu>
  // ERASE:         ostrel.container.instance @inc_1, <@d::@Alu.inc>
  // KEEP:          ostrel.container.instance @inc_2, <@d::@Alu.inc>
  // CHECK:         ostrel.sblock.tamb
  // CHECK-NEXT:      ostrel.call <@d::@keep>
  ostrel.container sym @Top top_level {
    %alu = ostrel.instance @alu, <@d::@Alu>
    %c = arith.constant 7 : i8
    %ri = ostrel.call <@d::@inc>(%c) : (i8) -> i8
    %tv = ostrel.port.input sym @tv : !tamb.value<i8>
    %tvv = ostrel.port.read %tv : !ostrel.portref<in !tamb.value<i8>>
    %k = ostrel.sblock.tamb(%a : !tamb.value<i8> = %tvv) -> !tamb.value<i8> {
      %s = ostrel.call <@d::@keep>(%a) : (i8) -> i8
      ostrel.sblock.return %s : i8
    }
  }
  // CHECK-LABEL: ostrel.class sym @Kept {
  // CHECK:         ostrel.container.instance @keep_0, <@d::@Kept.keep>
  // CHECK:         ostrel.container "Kept_keep" sym @Kept.keep
  // CHECK:           ostrel.container.instance @deep_0, <@d::@Kept.deep>
  // CHECK:         ostrel.method @keep
  // CHECK-NEXT:      ostrel.call <@d::@deep>
  // CHECK:         ostrel.container "Kept_deep" sym @Kept.deep
  // CHECK:         ostrel.method @deep
  ostrel.class sym @Kept {
    %c = arith.constant 7 : i8
    %rk = ostrel.call <@d::@keep>(%c) : (i8) -> i8
    ostrel.method @keep(%x: i8) -> i8 {
      %r = ostrel.call <@d::@deep>(%x) : (i8) -> i8
      ostrel.return %r : i8
    }
    ostrel.method @deep(%x: i8) -> i8 {
      ostrel.return %x : i8
    }
  }
}
