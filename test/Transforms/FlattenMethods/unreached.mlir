// RUN: ostrel-opt %s --ostrel-flatten-methods | FileCheck %s

// Only a method a placement reaches must have a hardware form: one no call
// reaches may loop, and is left as it is, while the acyclic control flow of
// another method is flattened all the same.

ostrel.design @d {
  ostrel.class sym @C {
    // A method no call reaches may loop: it is no hardware, and is left
    // as it is.
    // CHECK-LABEL: ostrel.method @spin(%n: i8)  -> i8 {
    // CHECK-NEXT:    cf.br ^bb1
    ostrel.method @spin(%n: i8) -> i8 {
      cf.br ^loop
    ^loop:
      cf.br ^loop
    }

    // CHECK-LABEL: ostrel.method @join(%c: i1, %v: i8)  -> i8 {
    // CHECK-NEXT:    %[[Z:.+]] = arith.constant 0 : i8
    // CHECK-NEXT:    %[[R:.+]] = arith.select %c, %v, %[[Z]] : i8
    // CHECK-NEXT:    ostrel.return %[[R]] : i8
    ostrel.method @join(%c: i1, %v: i8) -> i8 {
      %z = arith.constant 0 : i8
      cf.cond_br %c, ^out(%v : i8), ^out(%z : i8)
    ^out(%r: i8):
      ostrel.return %r : i8
    }
  }
}
