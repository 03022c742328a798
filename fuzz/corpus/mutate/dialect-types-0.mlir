"test.scope_refs"() {opaque = !ostrel.scoperef,
                     named = !ostrel.scoperef<@Top::@Inst>} : () -> ()
"test.port_refs"() {in = !ostrel.portref<in i32>,
                    out = !ostrel.portref<out i1>,
                    quoted = !ostrel.portref<"in" i32>,
                    scope = !ostrel.portref<out !ostrel.scoperef>,
                    nested = !ostrel.portref<out !ostrel.portref<in i1>>} : () -> ()
"test.siblings"() {clock = !quon.clock, value = !tamb.value<i32>} : () -> ()
