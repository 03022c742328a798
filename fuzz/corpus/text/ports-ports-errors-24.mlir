%v = "test.value"() : () -> i32
%o = ostrel.wire.output @o, %v : i32
