%p = "test.port"() : () -> !ostrel.portref<in i32>
%r = "ostrel.port.read"(%p) : (!ostrel.portref<in i32>) -> i64
