ostrel.design @top {
  ostrel.class sym @Adder {
    %in = ostrel.port.input sym @in : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    %p = ostrel.get_port %a, @out2 : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}
