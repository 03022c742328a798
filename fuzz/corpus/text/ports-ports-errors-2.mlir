%p = "test.port"() : () -> !ostrel.portref<in i32>
%v = "test.value"() : () -> i64
ostrel.port.write %p, %v : !ostrel.portref<in i32>
