"test.op"() {a = !ostrel.portref<in 5>} : () -> ()
