ostrel.design @top {
  ostrel.class sym @A {
    "ostrel.method"() <{argNames = [], function_type = i32, inner_sym = #brell.inner_sym<@f>}> ({
    }) : () -> ()
  }
}
