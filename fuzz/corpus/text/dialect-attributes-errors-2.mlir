"test.op"() {a = #ostrel.step<parent, @x : !ostrel.scoperef>} : () -> ()
