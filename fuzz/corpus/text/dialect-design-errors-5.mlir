"ostrel.design"() <{sym_name = "d"}> ({}) : () -> ()
