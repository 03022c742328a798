// RUN: ostrel-opt %s --verify-diagnostics --ostrel-check -o /dev/null

// Each call is compared with the method it names: operand count, operand
// types, result count, result types, and only the first mismatch is
// reported. Calls from other classes and from nested regions count alike.

ostrel.design @d {
  ostrel.class sym @Math {
    ostrel.method @scale(%x: i32, %k: i32) -> i32 {
      ostrel.return %x : i32
    }
    ostrel.method @pair(%x: i32) -> (i32, i1) {
      %t = arith.constant true
      ostrel.return %x, %t : i32, i1
    }
  }
  ostrel.class sym @User {
    ostrel.method @run(%a: i32, %b: i8, %v: vector<2xi8>) -> () {
      %ok = ostrel.call <@d::@scale>(%a, %a) : (i32, i32) -> i32
      %p:2 = ostrel.call <@d::@pair>(%a) : (i32) -> (i32, i1)
      // expected-error @below {{call to @scale passes 1 operands, but the method takes 2}}
      %r0 = ostrel.call <@d::@scale>(%a) : (i32) -> i8
      // expected-error @below {{call to @scale: operand #1 is 'i8', but the method takes 'i32'}}
      %r1 = ostrel.call <@d::@scale>(%a, %b) : (i32, i8) -> i8
      // expected-error @below {{call to @scale: operand #0 is 'vector<2xi8>', but the method takes 'i32'}}
      %r2 = ostrel.call <@d::@scale>(%v, %a) : (vector<2xi8>, i32) -> i32
      // expected-error @below {{call to @scale expects 2 results, but the method returns 1}}
      %r3:2 = ostrel.call <@d::@scale>(%a, %a) : (i32, i32) -> (i32, i32)
      // expected-error @below {{call to @scale: result #0 is 'i8', but the method returns 'i32'}}
      %r4 = ostrel.call <@d::@scale>(%a, %a) : (i32, i32) -> i8
      // expected-error @below {{call to @pair: result #1 is 'i8', but the method returns 'i1'}}
      %r5:2 = ostrel.call <@d::@pair>(%a) : (i32) -> (i32, i8)
      %s = ostrel.sblock(%in : i32 = %a) -> i32 {
        // expected-error @below {{call to @pair expects 0 results, but the method returns 2}}
        ostrel.call <@d::@pair>(%in) : (i32) -> ()
        ostrel.sblock.return %in : i32
      }
      ostrel.return
    }
  }
}
