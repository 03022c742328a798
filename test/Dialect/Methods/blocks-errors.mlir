// RUN: ostrel-opt %s --split-input-file --verify-diagnostics --allow-unregistered-dialect

func.func @f(%x: i32, %y: i32) {
  // expected-error @+1 {{'ostrel.sblock' op number of inputs must match number of block arguments}}
  "ostrel.sblock"(%x, %y) ({
  ^bb0(%a: i32):
    ostrel.sblock.return
  }) : (i32, i32) -> ()
  return
}

// -----

func.func @f(%x: i32) {
  // expected-error @+1 {{'ostrel.sblock.isolated' op block argument type must match input type}}
  "ostrel.sblock.isolated"(%x) ({
  ^bb0(%a: i64):
    ostrel.sblock.return
  }) : (i32) -> ()
  return
}

// -----

func.func @f(%x: !tamb.value<i32>) {
  // expected-error @+1 {{'ostrel.sblock.tamb' op number of inputs must match number of block arguments}}
  "ostrel.sblock.tamb"(%x) ({
    ostrel.sblock.return
  }) : (!tamb.value<i32>) -> ()
  return
}

// -----

func.func @f(%x: i32) {
  // expected-error @+1 {{'ostrel.sblock.tamb' op TambBlockOp inputs must be tamb::ValueType but got 'i32'}}
  "ostrel.sblock.tamb"(%x) ({
  ^bb0(%a: i32):
    ostrel.sblock.return
  }) : (i32) -> ()
  return
}

// -----

func.func @f(%x: i32) {
  // expected-error @+1 {{TambBlockOp inputs must be tamb::ValueType}}
  ostrel.sblock.tamb(%a : i32 = %x) {
  }
  return
}

// -----

func.func @f(%x: !tamb.value<i32>) {
  // expected-error @+1 {{'ostrel.sblock.tamb' op block argument type must match input type. Got 'i64' expected 'i32'}}
  "ostrel.sblock.tamb"(%x) ({
  ^bb0(%a: i64):
    ostrel.sblock.return
  }) : (!tamb.value<i32>) -> ()
  return
}

// -----

func.func @f(%x: !tamb.value<i32>) {
  // An output that is no tamb value is rejected rather than read as one.
  // expected-error @+1 {{'ostrel.sblock.tamb' op TambBlockOp outputs must be tamb::ValueType but got 'i32'}}
  %0 = ostrel.sblock.tamb(%a : !tamb.value<i32> = %x) -> i32 {
    ostrel.sblock.return %a : i32
  }
  return
}

// -----

func.func @f(%x: !tamb.value<i32>) {
  %0 = ostrel.sblock.tamb(%a : !tamb.value<i32> = %x) -> !tamb.value<i32> {
    // The terminator returns the inner type.
    // expected-error @+1 {{'ostrel.sblock.return' op operand type must match parent block output type. Expected 'i32' got '!tamb.value<i32>'}}
    ostrel.sblock.return %x : !tamb.value<i32>
  }
  return
}

// -----

func.func @f(%x: i32) {
  // A terminator left out is added without operands, at the block.
  // expected-error @+1 {{'ostrel.sblock.return' op number of operands must match number of block outputs}}
  %0 = ostrel.sblock(%a : i32 = %x) -> i32 {
  }
  return
}

// -----

func.func @f(%x: i32, %b: i1) {
  %0 = ostrel.sblock(%a : i32 = %x) -> i32 {
    // expected-error @+1 {{'ostrel.sblock.return' op operand type must match parent block output type. Expected 'i32' got 'i1'}}
    ostrel.sblock.return %b : i1
  }
  return
}

// -----

func.func @f(%x: i32) {
  // expected-error @+1 {{'ostrel.sblock' op attribute 'maxThreads' failed to satisfy constraint: 64-bit signless integer attribute whose minimum value is 1}}
  ostrel.sblock(%a : i32 = %x) attributes {maxThreads = 0 : i64} {
  }
  return
}

// -----

func.func @f(%x: i32) {
  // expected-error @+1 {{'ostrel.sblock.isolated' op attribute 'maxThreads' failed to satisfy constraint: 64-bit signless integer attribute whose minimum value is 1}}
  ostrel.sblock.isolated(%a : i32 = %x) attributes {maxThreads = -3 : i64} {
  }
  return
}

// -----

func.func @f(%x: i32) {
  // A thread count of another width would be dropped if not checked here.
  // expected-error @+1 {{'ostrel.sblock' op attribute 'maxThreads' failed to satisfy constraint: 64-bit signless integer attribute whose minimum value is 1}}
  ostrel.sblock(%a : i32 = %x) attributes {maxThreads = 4 : i32} {
  }
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.sblock.tamb' op attribute 'maxThreads' failed to satisfy constraint: 64-bit signless integer attribute whose minimum value is 1}}
  "ostrel.sblock.tamb"() <{maxThreads = 0 : i64}> ({
    ostrel.sblock.return
  }) : () -> ()
  return
}

// -----

func.func @f(%x: i32) {
  // expected-note @+1 {{required by region isolation constraints}}
  ostrel.sblock.isolated() {
    // expected-error @+1 {{'test.use' op using value defined outside the region}}
    "test.use"(%x) : (i32) -> ()
  }
  return
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      // expected-error @+1 {{'ostrel.sblock.return' op expects parent op to be one of 'ostrel.sblock, ostrel.sblock.isolated, ostrel.sblock.tamb'}}
      ostrel.sblock.return
    }
  }
}

// -----

func.func @f() {
  // A body ending in `ostrel.return` is not completed; the return fails
  // its own parent rule first.
  ostrel.sblock() {
    // expected-error @+1 {{'ostrel.return' op expects parent op to be one of 'ostrel.method, ostrel.method.df'}}
    ostrel.return
  }
  return
}

// -----

func.func @f() {
  // In the custom form an unknown last operation gets a terminator after
  // it; in the generic form it stays last.
  // expected-error @+2 {{'ostrel.sblock' op expects regions to end with 'ostrel.sblock.return', found 'test.term'}}
  // expected-note @+1 {{in custom textual format, the absence of terminator implies 'ostrel.sblock.return'}}
  "ostrel.sblock"() ({
    "test.term"() : () -> ()
  }) : () -> ()
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.sblock' op expects region #0 to have 0 or 1 blocks}}
  "ostrel.sblock"() ({
    "test.br"()[^bb1] : () -> ()
  ^bb1:
    ostrel.sblock.return
  }) : () -> ()
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.sblock.isolated' op region #0 ('body') failed to verify constraint: region with 1 blocks}}
  "ostrel.sblock.isolated"() ({
  }) : () -> ()
  return
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method.df @f() {
      // expected-error @+1 {{'ostrel.sblock.inline.begin' op expects parent op 'ostrel.method'}}
      ostrel.sblock.inline.begin
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    ostrel.method @f() {
      ostrel.sblock() {
        // expected-error @+1 {{'ostrel.sblock.inline.end' op expects parent op 'ostrel.method'}}
        ostrel.sblock.inline.end
      }
      ostrel.return
    }
  }
}

// -----

ostrel.design @top {
  ostrel.class sym @A {
    // expected-error @+1 {{'ostrel.sblock.inline.end' op expects parent op 'ostrel.method'}}
    ostrel.sblock.inline.end
  }
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.pipeline.header' op result #0 must be A type for clock-carrying wires, but got 'i1'}}
  %0:4 = "ostrel.pipeline.header"() : () -> (i1, i1, i1, i1)
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.pipeline.header' op result #2 must be 1-bit signless integer, but got 'i32'}}
  %0:4 = "ostrel.pipeline.header"() : () -> (!quon.clock, i1, i32, i1)
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{'ostrel.pipeline.header' op expected 4 results}}
  %0:3 = "ostrel.pipeline.header"() : () -> (!quon.clock, i1, i1)
  return
}

// -----

func.func @f() {
  // expected-error @+1 {{expected attribute value}}
  %0:4 = ostrel.pipeline.header {stage = }
  return
}
