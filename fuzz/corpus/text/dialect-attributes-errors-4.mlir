"test.op"() {a = #ostrel.step<up : !ostrel.scoperef>} : () -> ()
