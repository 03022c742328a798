// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s
// Printing is stable: the printed form reads back and prints the same.
// RUN: ostrel-opt %s --allow-unregistered-dialect | ostrel-opt --allow-unregistered-dialect | FileCheck %s
// RUN: ostrel-opt %s --allow-unregistered-dialect --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

ostrel.design @top {
  // CHECK-LABEL: ostrel.class sym @Headers {
  ostrel.class sym @Headers {
    // A numbered argument is stored without a name and prints with MLIR's
    // default name.
    // CHECK: ostrel.method @f(%a: i32, %arg0: i1)  -> (i32, i1) {
    // CHECK-NEXT: ostrel.return %a, %arg0 : i32, i1
    // GENERIC: argNames = ["a", ""], function_type = (i32, i1) -> (i32, i1), inner_sym = #brell.inner_sym<@f>
    ostrel.method @f(%a: i32, %0: i1) -> (i32, i1) {
      ostrel.return %a, %0 : i32, i1
    }

    // No arrow and `-> ()` both mean no results; both print `-> ()`.
    // CHECK: ostrel.method @noArrow()  -> () {
    // CHECK-NEXT: ostrel.return{{$}}
    ostrel.method @noArrow() {
      ostrel.return
    }
    // CHECK: ostrel.method @emptyResults(%x: i32)  -> () {
    ostrel.method @emptyResults(%x: i32) -> () {
      ostrel.return
    }

    // One result prints bare unless it is a function type.
    // CHECK: ostrel.method @one()  -> i32 {
    ostrel.method @one() -> i32 {
      %c = "test.constant"() : () -> i32
      ostrel.return %c : i32
    }
    // CHECK: ostrel.method @fnResult()  -> ((i32) -> i32) {
    ostrel.method @fnResult() -> ((i32) -> i32) {
      %c = "test.constant"() : () -> ((i32) -> i32)
      ostrel.return %c : (i32) -> i32
    }

    // Symbol names that need quotes keep them.
    // CHECK: ostrel.method @"with space"()  -> () {
    ostrel.method @"with space"() {
      ostrel.return
    }

    // User attributes and the per-argument and per-result dictionaries are
    // kept in the attribute dictionary.
    // CHECK: ostrel.method @attrs(%a: i32)  -> i32 attributes {arg_attrs = [{ostrel.x}], foo = "bar", res_attrs = [{}]} {
    // GENERIC: <{argNames = ["a"], arg_attrs = [{ostrel.x}], function_type = (i32) -> i32, inner_sym = #brell.inner_sym<@attrs>, res_attrs = [{}]}>
    ostrel.method @attrs(%a: i32) -> i32 attributes {foo = "bar", arg_attrs = [{ostrel.x}], res_attrs = [{}]} {
      ostrel.return %a : i32
    }

    // The header is authoritative for the properties it spells out.
    // CHECK: ostrel.method @header(%b: i64)  -> () {
    // GENERIC: <{argNames = ["b"], function_type = (i64) -> (), inner_sym = #brell.inner_sym<@header>}>
    ostrel.method @header(%b: i64) attributes {argNames = ["z"], function_type = (i1) -> i1} {
      ostrel.return
    }

    // A method without a body prints its header alone, and reads back.
    // CHECK: ostrel.method @declared(%a: i32, %1: i1)  -> i32{{$}}
    // GENERIC: <{argNames = ["a", ""], function_type = (i32, i1) -> i32, inner_sym = #brell.inner_sym<@declared>}> ({
    // GENERIC-NEXT: }) : () -> ()
    ostrel.method @declared(%a: i32, %1: i1) -> i32
    // CHECK: ostrel.method @declaredAttrs()  -> () attributes {foo}{{$}}
    ostrel.method @declaredAttrs() attributes {foo}

    // A body of several blocks; every return checks against the signature.
    // CHECK: ostrel.method @branches(%c: i1, %v: i32)  -> i32 {
    // CHECK-NEXT: "test.cond_br"(%c)[^bb1, ^bb2] : (i1) -> ()
    // CHECK-NEXT: ^bb1:
    // CHECK-NEXT: ostrel.return %v : i32
    // CHECK-NEXT: ^bb2:
    // CHECK-NEXT: ostrel.return %v : i32
    ostrel.method @branches(%c: i1, %v: i32) -> i32 {
      "test.cond_br"(%c)[^bb1, ^bb2] : (i1) -> ()
    ^bb1:
      ostrel.return %v : i32
    ^bb2:
      ostrel.return %v : i32
    }
  }

  // CHECK-LABEL: ostrel.class sym @Dataflow {
  ostrel.class sym @Dataflow {
    // Argument names survive; a value may be used above its definition.
    // CHECK: ostrel.method.df @step(%in: i32, %en: i1)  -> i32 {
    // CHECK-NEXT: %[[S:.+]] = "test.add"(%in, %[[T:.+]]) : (i32, i32) -> i32
    // CHECK-NEXT: %[[T]] = "test.mux"(%en, %in) : (i1, i32) -> i32
    // CHECK-NEXT: ostrel.return %[[S]] : i32
    // GENERIC: <{argNames = ["in", "en"], function_type = (i32, i1) -> i32, inner_sym = #brell.inner_sym<@step>}>
    ostrel.method.df @step(%in: i32, %en: i1) -> i32 {
      %s = "test.add"(%in, %t) : (i32, i32) -> i32
      %t = "test.mux"(%en, %in) : (i1, i32) -> i32
      ostrel.return %s : i32
    }
    // CHECK: ostrel.method.df @idle()  -> () attributes {res_attrs = []} {
    // CHECK-NEXT: ostrel.return{{$}}
    ostrel.method.df @idle() attributes {res_attrs = []} {
      ostrel.return
    }
  }

  // CHECK-LABEL: ostrel.class sym @Calls {
  ostrel.class sym @Calls {
    // CHECK: ostrel.method @add(%x: i32, %y: i32)  -> i32 {
    // CHECK-NEXT: %[[R:.+]] = ostrel.call <@top::@add>(%x, %y) : (i32, i32) -> i32
    // CHECK-NEXT: %[[P:.+]]:2 = ostrel.call <@top::@pair>(%x) {note} : (i32) -> (i32, i1)
    // CHECK-NEXT: ostrel.call <@top::@tick>() : () -> ()
    // CHECK-NEXT: %{{.+}} = ostrel.call <@top::@fn>() : () -> ((i32) -> i32)
    // The full attribute form reads like the short form.
    // CHECK-NEXT: ostrel.call <@top::@tick>() : () -> ()
    // Operand and result types are the call's own.
    // CHECK-NEXT: %{{.+}} = ostrel.call <@top::@add>(%[[P]]#1, %[[P]]#1) : (i1, i1) -> i64
    // CHECK-NEXT: ostrel.return %[[R]] : i32
    // GENERIC: "ostrel.call"(%{{.+}}, %{{.+}}) <{callee = #brell.inner_ref<@top::@add>}> : (i32, i32) -> i32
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
    // A dataflow method may call methods too.
    // CHECK: ostrel.method.df @df(%v: i32)  -> i32 {
    // CHECK-NEXT: %[[D:.+]] = ostrel.call <@other::@remote>(%v) : (i32) -> i32
    // CHECK-NEXT: ostrel.return %[[D]] : i32
    ostrel.method.df @df(%v: i32) -> i32 {
      %r = ostrel.call <@other::@remote>(%v) : (i32) -> i32
      ostrel.return %r : i32
    }
  }
}

// A call may name a method of another design of the same module.
// CHECK-LABEL: ostrel.design @other {
ostrel.design @other {
  ostrel.class sym @Remote {
    // CHECK: ostrel.method @remote(%v: i32)  -> i32 {
    ostrel.method @remote(%v: i32) -> i32 {
      %r = ostrel.call <@top::@add>(%v, %v) : (i32, i32) -> i32
      ostrel.return %r : i32
    }
  }
}
