ostrel.design @top {
  ostrel.class sym @C {
    "ostrel.method"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<[]>}> ({
    ^bb0:
      ostrel.return
    }) : () -> ()
  }
}
