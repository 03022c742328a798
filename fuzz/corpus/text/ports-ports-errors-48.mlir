ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef<@top::@x>):
    %x = ostrel.port.input sym @x : i32
    %p = ostrel.get_port %s, @x : !ostrel.scoperef<@top::@x> -> !ostrel.portref<in i32>
  }
}
