"test.op"() {a = #ostrel.step<@x : !ostrel.scoperef>} : () -> ()
