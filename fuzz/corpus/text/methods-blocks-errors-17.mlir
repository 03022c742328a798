func.func @f() {
  "ostrel.sblock"() ({
    "test.term"() : () -> ()
  }) : () -> ()
  return
}
