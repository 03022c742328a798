"ostrel.design"() ({
  ostrel.class sym @A {
    %p = ostrel.path [#ostrel.step<child, @a : !ostrel.scoperef>]
  }
}) : () -> ()
"func.func"() ({
  "func.return"() : () -> ()
}) : () -> ()
