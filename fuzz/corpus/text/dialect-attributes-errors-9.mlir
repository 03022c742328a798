"test.op"() {a = #brell.inner_sym<@"">} : () -> ()
