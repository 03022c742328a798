%x = "test.value"() : () -> i32
"ostrel.design"(%x) <{sym_name = "d"}> ({}) : (i32) -> ()
