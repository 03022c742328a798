func.func @f() {
  %0:4 = ostrel.pipeline.header {stage = }
  return
}
