"test.op"() {a = !ostrel.portref<5 i32>} : () -> ()
