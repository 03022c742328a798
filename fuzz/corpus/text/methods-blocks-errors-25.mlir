func.func @f() {
  %0:3 = "ostrel.pipeline.header"() : () -> (!quon.clock, i1, i1)
  return
}
