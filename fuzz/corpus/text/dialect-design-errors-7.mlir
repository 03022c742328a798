"ostrel.design"() <{sym_name = "outer"}> ({
  ostrel.design @inner {}
}) : () -> ()
