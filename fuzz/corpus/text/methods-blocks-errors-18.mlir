func.func @f() {
  "ostrel.sblock"() ({
    "test.br"()[^bb1] : () -> ()
  ^bb1:
    ostrel.sblock.return
  }) : () -> ()
  return
}
