"test.op"() {a = #ostrel.step<child, @a::@b : !ostrel.scoperef>} : () -> ()
