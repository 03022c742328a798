"test.steps"() {parent = #ostrel.step<parent : !ostrel.scoperef>,
                child = #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>,
                quoted = #ostrel.step<"parent" : !ostrel.scoperef>} : () -> ()
"test.inner"() {sym = #brell.inner_sym<@x>,
                fields = #brell.inner_sym<[<@b, 1, private>, <@a, 0, public>]>,
                none = #brell.inner_sym<[]>,
                ref = #brell.inner_ref<@top::@A>} : () -> ()
