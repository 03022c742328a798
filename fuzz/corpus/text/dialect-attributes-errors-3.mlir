"test.op"() {a = #ostrel.step<parent : i32>} : () -> ()
