"test.op"() {a = #ostrel.step<parent : >} : () -> ()
