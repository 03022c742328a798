ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method.df"() <{argNames = [], function_type = () -> (), inner_sym = #brell.inner_sym<@f>, res_attrs = [1]}> ({
      ostrel.return
    }) : () -> ()
  }
}
