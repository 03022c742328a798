// RUN: ostrel-opt %s --ostrel-flatten-methods | FileCheck %s
// A second run changes nothing, and the output passes the checks.
// RUN: ostrel-opt %s --ostrel-flatten-methods > %t.once
// RUN: ostrel-opt %t.once --ostrel-flatten-methods > %t.twice
// RUN: diff %t.once %t.twice
// RUN: ostrel-opt %t.once --ostrel-check -o /dev/null

// Acyclic control flow becomes one block: block arguments and returned
// values are selected by the conditions that lead to them, and every
// block's operations are evaluated.

ostrel.design @d {
  ostrel.class sym @C {
    %x = arith.constant 1 : i8
    %0 = ostrel.call <@d::@diamond>(%x, %x) : (i8, i8) -> i8
    %1 = ostrel.call <@d::@switch>(%x, %x) : (i8, i8) -> i8
    %2:2 = ostrel.call <@d::@ifs>(%x, %x) : (i8, i8) -> (i8, i8)

    // A diamond: the join's argument is the value of the edge taken.
    // CHECK-LABEL: ostrel.method @diamond(%a: i8, %b: i8)  -> i8 {
    // CHECK-NEXT:    %[[LT:.+]] = arith.cmpi ult, %a, %b : i8
    // CHECK-NEXT:    %[[D:.+]] = arith.subi %b, %a : i8
    // CHECK-NEXT:    %[[E:.+]] = arith.subi %a, %b : i8
    // CHECK-NEXT:    %[[J:.+]] = arith.select %[[LT]], %[[D]], %[[E]] : i8
    // CHECK-NEXT:    ostrel.return %[[J]] : i8
    // CHECK-NEXT:  }
    ostrel.method @diamond(%a: i8, %b: i8) -> i8 {
      %lt = arith.cmpi ult, %a, %b : i8
      cf.cond_br %lt, ^less, ^more
    ^less:
      %d = arith.subi %b, %a : i8
      cf.br ^join(%d : i8)
    ^more:
      %e = arith.subi %a, %b : i8
      cf.br ^join(%e : i8)
    ^join(%j: i8):
      ostrel.return %j : i8
    ^dead:
      // Never reached: dropped.
      %z = arith.addi %a, %a : i8
      ostrel.return %z : i8
    }

    // A switch: each case is taken when the flag equals its value, the
    // first case of a value only, and the default when none matches; a
    // branch inside a case is qualified by the case's condition.
    // CHECK-LABEL: ostrel.method @switch(%s: i8, %v: i8)  -> i8 {
    // CHECK-NEXT:    %[[C1:.+]] = arith.constant 1 : i8
    // CHECK-NEXT:    %[[IS1:.+]] = arith.cmpi eq, %s, %[[C1]] : i8
    // CHECK-NEXT:    %[[C7:.+]] = arith.constant 7 : i8
    // CHECK-NEXT:    %[[IS7:.+]] = arith.cmpi eq, %s, %[[C7]] : i8
    // CHECK-NEXT:    %[[LOW:.+]] = arith.trunci %v : i8 to i1
    // CHECK-NEXT:    %[[ONE_LOW:.+]] = arith.andi %[[IS1]], %[[LOW]] : i1
    // CHECK-NEXT:    %[[TRUE:.+]] = arith.constant true
    // CHECK-NEXT:    %[[HIGH:.+]] = arith.xori %[[LOW]], %[[TRUE]] : i1
    // CHECK-NEXT:    %[[ONE_HIGH:.+]] = arith.andi %[[IS1]], %[[HIGH]] : i1
    // CHECK-NEXT:    %[[AT_SEVEN:.+]] = arith.ori %[[IS7]], %[[ONE_LOW]] : i1
    // CHECK-NEXT:    %[[ARG:.+]] = arith.select %[[IS7]], %s, %v : i8
    // CHECK-NEXT:    %[[C1_AGAIN:.+]] = arith.constant 1 : i8
    // CHECK-NEXT:    %[[INC:.+]] = arith.addi %[[ARG]], %[[C1_AGAIN]] : i8
    // CHECK-NEXT:    %[[R1:.+]] = arith.select %[[AT_SEVEN]], %[[INC]], %s : i8
    // CHECK-NEXT:    %[[R2:.+]] = arith.select %[[ONE_HIGH]], %v, %[[R1]] : i8
    // CHECK-NEXT:    ostrel.return %[[R2]] : i8
    // CHECK-NEXT:  }
    ostrel.method @switch(%s: i8, %v: i8) -> i8 {
      cf.switch %s : i8, [
        default: ^other,
        1: ^one,
        7: ^seven(%s : i8),
        1: ^dup
      ]
    ^one:
      %low = arith.trunci %v : i8 to i1
      cf.cond_br %low, ^seven(%v : i8), ^high
    ^high:
      ostrel.return %v : i8
    ^seven(%t: i8):
      %c = arith.constant 1 : i8
      %u = arith.addi %t, %c : i8
      ostrel.return %u : i8
    ^dup:
      ostrel.return %s : i8
    ^other:
      ostrel.return %s : i8
    }

    // `scf.if` with results, nested.
    // CHECK-LABEL: ostrel.method @ifs(%c: i8, %v: i8)  -> (i8, i8) {
    // CHECK-NEXT:    %[[Z:.+]] = arith.trunci %c : i8 to i1
    // CHECK-NEXT:    %[[N:.+]] = arith.addi %v, %v : i8
    // CHECK-NEXT:    %[[M:.+]] = arith.muli %v, %v : i8
    // CHECK-NEXT:    %[[IN:.+]] = arith.select %[[Z]], %[[N]], %[[M]] : i8
    // CHECK-NEXT:    %[[K:.+]] = arith.xori %v, %c : i8
    // CHECK-NEXT:    %[[A:.+]] = arith.select %[[Z]], %[[IN]], %[[K]] : i8
    // CHECK-NEXT:    %[[B:.+]] = arith.select %[[Z]], %c, %v : i8
    // CHECK-NEXT:    ostrel.return %[[A]], %[[B]] : i8, i8
    ostrel.method @ifs(%c: i8, %v: i8) -> (i8, i8) {
      %z = arith.trunci %c : i8 to i1
      %a, %b = scf.if %z -> (i8, i8) {
        %in = scf.if %z -> i8 {
          %n = arith.addi %v, %v : i8
          scf.yield %n : i8
        } else {
          %m = arith.muli %v, %v : i8
          scf.yield %m : i8
        }
        scf.yield %in, %c : i8, i8
      } else {
        %k = arith.xori %v, %c : i8
        scf.yield %k, %v : i8, i8
      }
      ostrel.return %a, %b : i8, i8
    }
  }
}
