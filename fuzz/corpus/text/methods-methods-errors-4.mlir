ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method"() <{argNames = [], function_type = () -> ()}> ({
      ostrel.return
    }) : () -> ()
  }
}
