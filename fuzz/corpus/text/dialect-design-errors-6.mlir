"test.holder"() ({
  ostrel.design @d {}
}) : () -> ()
