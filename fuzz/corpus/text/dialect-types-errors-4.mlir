"test.op"() {a = !ostrel.scoperef<@A>} : () -> ()
