ostrel.var @v : memref<i32> {inner_sym = @v}
