ostrel.design @top {
  ostrel.class sym @Adder {}
  ostrel.class sym @Other {
    %x = ostrel.port.input sym @x : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    %p = ostrel.get_port %a, @x : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}
