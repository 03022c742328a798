%s = "test.scope"() : () -> !ostrel.scoperef
%v = ostrel.get_var %s, @v {varName = "v"} : !ostrel.scoperef -> memref<i32>
