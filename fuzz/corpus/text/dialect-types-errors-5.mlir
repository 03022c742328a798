"test.op"() {a = !ostrel.scoperef<@T::@U::@V>} : () -> ()
