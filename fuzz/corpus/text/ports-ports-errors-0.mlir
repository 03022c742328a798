%x = "test.value"() : () -> i32
%r = ostrel.port.read %x : i32
