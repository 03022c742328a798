ostrel.design @top {
  "ostrel.class"() ({
  ^bb0:
  }) : () -> ()
}
