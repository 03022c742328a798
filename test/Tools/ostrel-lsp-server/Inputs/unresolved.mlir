ostrel.design @top {
  ostrel.class sym @A {
    %a = ostrel.port.input sym @a : i32
  }
  ostrel.class sym @B {
    %m = ostrel.instance @m, <@top::@Missing>
    %i = ostrel.instance @i, <@top::@A>
    %p = ostrel.get_port %i, @nope : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
    %o = ostrel.instance @o, <@nowhere::@A>
  }
}
