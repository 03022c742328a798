// The input of dead-read.test: a read that nothing uses, which the test
// looks for.
ostrel.design @top {
  ostrel.container sym @Core top_level {
    %out = ostrel.port.output sym @out : i32
    %v = ostrel.port.read %out : !ostrel.portref<out i32>
  }
}
