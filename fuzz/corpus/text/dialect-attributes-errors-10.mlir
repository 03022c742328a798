"test.op"() {a = #brell.inner_ref<@x>} : () -> ()
