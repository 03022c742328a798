func.func @f() {
  %0:4 = "ostrel.pipeline.header"() : () -> (i1, i1, i1, i1)
  return
}
