ostrel.design @top {
  "ostrel.container"() <{inner_sym = #brell.inner_sym<@A>}> ({
  ^bb0(%arg0: i32):
  }) : () -> ()
}
