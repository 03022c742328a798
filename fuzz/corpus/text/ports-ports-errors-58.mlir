%s = "test.port"() : () -> !ostrel.portref<in i32>
%v = ostrel.get_var %s, @v : !ostrel.portref<in i32> -> memref<i32>
