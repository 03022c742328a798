"test.op"() {a = #ostrel.step<child : !ostrel.scoperef>} : () -> ()
