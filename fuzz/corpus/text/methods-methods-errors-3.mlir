ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method.df"() <{argNames = [], inner_sym = #brell.inner_sym<@f>}> ({
      ostrel.return
    }) : () -> ()
  }
}
