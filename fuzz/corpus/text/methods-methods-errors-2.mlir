ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method"() <{function_type = () -> (), inner_sym = #brell.inner_sym<@f>}> ({
      ostrel.return
    }) : () -> ()
  }
}
