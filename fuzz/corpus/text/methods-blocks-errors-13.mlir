func.func @f() {
  "ostrel.sblock.tamb"() <{maxThreads = 0 : i64}> ({
    ostrel.sblock.return
  }) : () -> ()
  return
}
