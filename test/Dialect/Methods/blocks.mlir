// RUN: ostrel-opt %s --allow-unregistered-dialect | FileCheck %s
// RUN: ostrel-opt %s --allow-unregistered-dialect | ostrel-opt --allow-unregistered-dialect | FileCheck %s

ostrel.design @top {
  ostrel.class sym @Blocks {
    // CHECK-LABEL: ostrel.method @static(%x: i32, %y: i1)  -> i32 {
    ostrel.method @static(%x: i32, %y: i1) -> i32 {
      // CHECK-NEXT: %[[S:.+]]:2 = ostrel.sblock (%[[A:.+]] : i32 = %x, %[[B:.+]] : i1 = %y) -> (i32, i1) attributes {maxThreads = 2 : i64} {
      // The body may use values from outside.
      // CHECK-NEXT: "test.use"(%x) : (i32) -> ()
      // CHECK-NEXT: ostrel.sblock.return %[[A]], %[[B]] : i32, i1
      // CHECK-NEXT: }
      %s:2 = ostrel.sblock(%a : i32 = %x, %b : i1 = %y) -> (i32, i1) attributes {maxThreads = 2 : i64} {
        "test.use"(%x) : (i32) -> ()
        ostrel.sblock.return %a, %b : i32, i1
      }
      // A block without outputs prints no arrow; its terminator, left out
      // in the text, is added and printed.
      // CHECK-NEXT: ostrel.sblock () {
      // CHECK-NEXT: ostrel.sblock.return{{$}}
      // CHECK-NEXT: }
      ostrel.sblock() {
      }
      // CHECK-NEXT: ostrel.sblock () attributes {foo} {
      // CHECK-NEXT: "test.op"() : () -> ()
      // CHECK-NEXT: ostrel.sblock.return{{$}}
      // CHECK-NEXT: }
      ostrel.sblock() attributes {foo} {
        "test.op"() : () -> ()
      }
      // CHECK-NEXT: %[[I:.+]] = ostrel.sblock.isolated (%[[C:.+]] : i32 = %[[S]]#0) -> i32 attributes {maxThreads = 1 : i64} {
      // CHECK-NEXT: ostrel.sblock.return %[[C]] : i32
      %i = ostrel.sblock.isolated(%c : i32 = %s#0) -> i32 attributes {maxThreads = 1 : i64} {
        ostrel.sblock.return %c : i32
      }
      // Blocks nest, and a function type as the only output is
      // parenthesised.
      // CHECK: ostrel.sblock.isolated () -> ((i32) -> i32) {
      // CHECK-NEXT: %[[N:.+]] = ostrel.sblock () -> ((i32) -> i32) {
      %f = ostrel.sblock.isolated() -> ((i32) -> i32) {
        %g = ostrel.sblock() -> ((i32) -> i32) {
          %h = "test.fn"() : () -> ((i32) -> i32)
          ostrel.sblock.return %h : (i32) -> i32
        }
        ostrel.sblock.return %g : (i32) -> i32
      }
      ostrel.return %i : i32
    }

    // CHECK-LABEL: ostrel.method.df @tamb(%v: !tamb.value<i32>, %w: !tamb.value<i1>)
    ostrel.method.df @tamb(%v: !tamb.value<i32>, %w: !tamb.value<i1>) -> !tamb.value<i32> {
      // Block arguments carry the inner types; the terminator returns
      // them, and the block's results are tamb values.
      // CHECK-NEXT: %[[T:.+]]:2 = ostrel.sblock.tamb (%[[P:.+]] : !tamb.value<i32> = %v, %[[Q:.+]] : !tamb.value<i1> = %w) -> (!tamb.value<i32>, !tamb.value<i1>) {
      // CHECK-NEXT: "test.use"(%[[P]], %[[Q]]) : (i32, i1) -> ()
      // CHECK-NEXT: ostrel.sblock.return %[[P]], %[[Q]] : i32, i1
      %t:2 = ostrel.sblock.tamb(%p : !tamb.value<i32> = %v, %q : !tamb.value<i1> = %w) -> (!tamb.value<i32>, !tamb.value<i1>) {
        "test.use"(%p, %q) : (i32, i1) -> ()
        ostrel.sblock.return %p, %q : i32, i1
      }
      // CHECK: ostrel.return %[[T]]#0 : !tamb.value<i32>
      ostrel.return %t#0 : !tamb.value<i32>
    }

    // CHECK-LABEL: ostrel.method @inline(%c: i1)
    ostrel.method @inline(%c: i1) {
      // Markers need not pair up, and may stand in any block of the method.
      // CHECK-NEXT: ostrel.sblock.inline.begin{{$}}
      // CHECK-NEXT: ostrel.sblock.inline.begin {tag = 1 : i32}
      // CHECK-NEXT: "test.op"() : () -> ()
      // CHECK-NEXT: ostrel.sblock.inline.end{{$}}
      // CHECK-NEXT: "test.br"()[^bb1] : () -> ()
      // CHECK-NEXT: ^bb1:
      // CHECK-NEXT: ostrel.sblock.inline.end{{$}}
      // CHECK-NEXT: ostrel.return
      ostrel.sblock.inline.begin
      ostrel.sblock.inline.begin {tag = 1 : i32}
      "test.op"() : () -> ()
      ostrel.sblock.inline.end
      "test.br"()[^bb1] : () -> ()
    ^bb1:
      ostrel.sblock.inline.end
      ostrel.return
    }

    // CHECK-LABEL: ostrel.method @pipeline()
    ostrel.method @pipeline() {
      // CHECK-NEXT: %clock, %reset, %go, %stall = ostrel.pipeline.header{{$}}
      // A second header in the same scope gets unique names.
      // CHECK-NEXT: %clock_0, %reset_1, %go_2, %stall_3 = ostrel.pipeline.header {stage = 0 : i32}
      // CHECK-NEXT: "test.use"(%clock, %reset, %go, %stall, %clock_0) : (!quon.clock, i1, i1, i1, !quon.clock) -> ()
      %0:4 = ostrel.pipeline.header
      %1:4 = ostrel.pipeline.header {stage = 0 : i32}
      "test.use"(%0#0, %0#1, %0#2, %0#3, %1#0) : (!quon.clock, i1, i1, i1, !quon.clock) -> ()
      ostrel.return
    }
  }

  // A static block has no parent rule; a pipeline header neither.
  // CHECK-LABEL: ostrel.class sym @Anywhere {
  ostrel.class sym @Anywhere {
    // CHECK-NEXT: ostrel.sblock () {
    ostrel.sblock() {
      // CHECK-NEXT: %clock, %reset, %go, %stall = ostrel.pipeline.header
      %0:4 = ostrel.pipeline.header
    }
  }
}
