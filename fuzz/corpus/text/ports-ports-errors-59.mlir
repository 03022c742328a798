%s = "test.scope"() : () -> !ostrel.scoperef
%v = "ostrel.get_var"(%s) <{varName = @v}> : (!ostrel.scoperef) -> i32
