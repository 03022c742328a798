ostrel.design @top {
  ostrel.class sym @User {
  ^bb0(%s: !ostrel.scoperef<@top::@Missing>):
    %p = ostrel.get_port %s, @x : !ostrel.scoperef<@top::@Missing> -> !ostrel.portref<in i32>
  }
}
