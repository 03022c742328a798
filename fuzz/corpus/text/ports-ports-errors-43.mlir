ostrel.design @top {
  ostrel.class sym @Adder {
    %inner = ostrel.instance @inner, <@top::@Leaf>
  }
  ostrel.class sym @Leaf {}
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    %p = ostrel.get_port %a, @inner : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}
