%p = "test.port"() : () -> !ostrel.portref<in i32>
"ostrel.port.write"(%p) : (!ostrel.portref<in i32>) -> ()
