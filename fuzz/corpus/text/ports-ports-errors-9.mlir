ostrel.design @top {
  ostrel.class sym @A {
    "test.region"() ({
      %a = ostrel.port.output sym @a : i32
    }) : () -> ()
  }
}
