"ostrel.var"() <{inner_sym = #brell.inner_sym<@v>}> : () -> ()
