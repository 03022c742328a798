"test.op"() {a = !ostrel.portref<inout i32>} : () -> ()
