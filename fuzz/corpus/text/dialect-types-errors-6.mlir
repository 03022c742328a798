"test.op"() {a = !ostrel.scoperef<5>} : () -> ()
