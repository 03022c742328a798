ostrel.design @d {
^bb0:
  "test.x"() : () -> ()
^bb1:
  "test.y"() : () -> ()
}
