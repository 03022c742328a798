ostrel.design @top {
  ostrel.class sym @Acc {
    %p = ostrel.port.input sym @p : i32
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    %v = ostrel.get_var %a, @p : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}
