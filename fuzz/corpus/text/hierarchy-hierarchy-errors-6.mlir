ostrel.design @top {
  "ostrel.class"() <{inner_sym = #brell.inner_sym<@A>}> ({}) : () -> ()
}
