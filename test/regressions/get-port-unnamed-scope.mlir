// A port access whose scope comes from an operation that names nothing (here
// an `arith.select` of two instances) makes the printer report "unhandled
// value type" while it derives the access's name: printing valid IR must not
// report an error. Found by the strict fuzz harness; the fuzz targets skip
// inputs that show it until it is fixed (fuzz/FuzzCommon.cpp).
// XFAIL: *
// RUN: %ostrel-opt-plain %s -o /dev/null 2>&1 | count 0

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
