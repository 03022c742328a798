%x = "test.value"() : () -> i32
"ostrel.port.write"(%x, %x) : (i32, i32) -> ()
