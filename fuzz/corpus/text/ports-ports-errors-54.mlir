ostrel.var @v : i32
