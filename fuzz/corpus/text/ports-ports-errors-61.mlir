ostrel.design @top {
  ostrel.class sym @Acc {
    ostrel.var @count : memref<i32>
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    %v = ostrel.get_var %a, @missing : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}
