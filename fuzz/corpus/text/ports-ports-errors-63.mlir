ostrel.design @top {
  ostrel.class sym @Acc {
    "test.region"() ({
      ostrel.var @deep : memref<i32>
    }) : () -> ()
  }
  ostrel.class sym @User {
    %a = ostrel.instance @a, <@top::@Acc>
    %v = ostrel.get_var %a, @deep : !ostrel.scoperef<@top::@Acc> -> memref<i32>
  }
}
