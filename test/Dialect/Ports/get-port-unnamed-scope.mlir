// A port access whose scope comes from an operation that names nothing (here
// an `arith.select` of two instances) is named from the dot on, and printing
// this valid IR reports nothing. Found by the strict fuzz harness.
// RUN: ostrel-opt %s --allow-unregistered-dialect 2>&1 | FileCheck %s

// CHECK-NOT: error
// CHECK: %.a.ref = ostrel.get_port %{{.*}}, @a
// CHECK-NOT: error

ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : i32
  }
  ostrel.class sym @B {
    %c = "test.value"() : () -> i1
    %x = ostrel.instance @x, <@top::@A>
    %y = ostrel.instance @y, <@top::@A>
    %s = arith.select %c, %x, %y : !ostrel.scoperef<@top::@A>
    %p = ostrel.get_port %s, @a : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
  }
}
