func.func @f() {
  "ostrel.sblock.isolated"() ({
  }) : () -> ()
  return
}
