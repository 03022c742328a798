func.func @f() {
  %0:4 = "ostrel.pipeline.header"() : () -> (!quon.clock, i1, i32, i1)
  return
}
