%s = "test.scope"() : () -> !ostrel.scoperef
%v = ostrel.get_var %s, @v : !ostrel.scoperef -> i32
