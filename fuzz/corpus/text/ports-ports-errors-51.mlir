"ostrel.var"() <{type = memref<i32>}> : () -> ()
