// Types and attributes of every dialect of the project, all well formed.
ostrel.design @top {
  ostrel.class sym #brell.inner_sym<@A> {}
  ostrel.container sym @Core top_level {
    %a = ostrel.instance @a, <@top::@A>
  }
}
func.func private @types(!quon.clock, !tamb.value<i32>, !ostrel.portref<in i32>)
