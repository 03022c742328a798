"test.op"() {a = #brell.bogus} : () -> ()
