"ostrel.design"() <{sym_name = ""}> ({
^bb0:
}) : () -> ()
