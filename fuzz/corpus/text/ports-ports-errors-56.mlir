%s = "test.scope"() : () -> !ostrel.scoperef
%v = "ostrel.get_var"(%s) : (!ostrel.scoperef) -> memref<i32>
