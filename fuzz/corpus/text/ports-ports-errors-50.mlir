ostrel.design @top {
  ostrel.class sym @Wires {
    %w, %w.out = ostrel.wire.input @w : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Wires>
    %p = ostrel.get_port %a, @w : !ostrel.scoperef<@top::@Wires> -> !ostrel.portref<in i32>
  }
}
