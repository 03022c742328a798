ostrel.design @top {
  ostrel.class sym @Adder {
    ostrel.var @acc : memref<i32>
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Adder>
    %p = ostrel.get_port %a, @acc : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }
}
