ostrel.design @top {
  ostrel.class sym @Headers {
    ostrel.method @f(%a: i32, %0: i1) -> (i32, i1) {
      ostrel.return %a, %0 : i32, i1
    }
    ostrel.method @noArrow() {
      ostrel.return
    }
    ostrel.method @emptyResults(%x: i32) -> () {
      ostrel.return
    }
    ostrel.method @one() -> i32 {
      %c = "test.constant"() : () -> i32
      ostrel.return %c : i32
    }
    ostrel.method @fnResult() -> ((i32) -> i32) {
      %c = "test.constant"() : () -> ((i32) -> i32)
      ostrel.return %c : (i32) -> i32
    }
    ostrel.method @"with space"() {
      ostrel.return
    }
    ostrel.method @attrs(%a: i32) -> i32 attributes {foo = "bar", arg_attrs = [{ostrel.x}], res_attrs = [{}]} {
      ostrel.return %a : i32
    }
    ostrel.method @header(%b: i64) attributes {argNames = ["z"], function_type = (i1) -> i1} {
      ostrel.return
    }
    ostrel.method @declared(%a: i32, %1: i1) -> i32
    ostrel.method @declaredAttrs() attributes {foo}
    ostrel.method @branches(%c: i1, %v: i32) -> i32 {
      "test.cond_br"(%c)[^bb1, ^bb2] : (i1) -> ()
    ^bb1:
      ostrel.return %v : i32
    ^bb2:
      ostrel.return %v : i32
    }
  }
  ostrel.class sym @Dataflow {
    ostrel.method.df @step(%in: i32, %en: i1) -> i32 {
      %s = "test.add"(%in, %t) : (i32, i32) -> i32
      %t = "test.mux"(%en, %in) : (i1, i32) -> i32
      ostrel.return %s : i32
    }
    ostrel.method.df @idle() attributes {res_attrs = []} {
      ostrel.return
    }
  }
  ostrel.class sym @Calls {
    ostrel.method @add(%x: i32, %y: i32) -> i32 {
      %r = ostrel.call <@top::@add>(%x, %y) : (i32, i32) -> i32
      %p:2 = ostrel.call <@top::@pair>(%x) {note} : (i32) -> (i32, i1)
      ostrel.call <@top::@tick>() : () -> ()
      %f = ostrel.call <@top::@fn>() : () -> ((i32) -> i32)
      ostrel.call #brell.inner_ref<@top::@tick>() : () -> ()
      %w = ostrel.call <@top::@add>(%p#1, %p#1) : (i1, i1) -> i64
      ostrel.return %r : i32
    }
    ostrel.method @pair(%x: i32) -> (i32, i1) {
      %b = "test.constant"() : () -> i1
      ostrel.return %x, %b : i32, i1
    }
    ostrel.method @tick() {
      ostrel.return
    }
    ostrel.method @fn() -> ((i32) -> i32)
    ostrel.method.df @df(%v: i32) -> i32 {
      %r = ostrel.call <@other::@remote>(%v) : (i32) -> i32
      ostrel.return %r : i32
    }
  }
}
ostrel.design @other {
  ostrel.class sym @Remote {
    ostrel.method @remote(%v: i32) -> i32 {
      %r = ostrel.call <@top::@add>(%v, %v) : (i32, i32) -> i32
      ostrel.return %r : i32
    }
  }
}
