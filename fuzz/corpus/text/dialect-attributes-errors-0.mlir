"test.op"() {a = #ostrel.bogus} : () -> ()
