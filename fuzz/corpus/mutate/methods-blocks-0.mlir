ostrel.design @top {
  ostrel.class sym @Blocks {
    ostrel.method @static(%x: i32, %y: i1) -> i32 {
      %s:2 = ostrel.sblock(%a : i32 = %x, %b : i1 = %y) -> (i32, i1) attributes {maxThreads = 2 : i64} {
        "test.use"(%x) : (i32) -> ()
        ostrel.sblock.return %a, %b : i32, i1
      }
      ostrel.sblock() {
      }
      ostrel.sblock() attributes {foo} {
        "test.op"() : () -> ()
      }
      %i = ostrel.sblock.isolated(%c : i32 = %s#0) -> i32 attributes {maxThreads = 1 : i64} {
        ostrel.sblock.return %c : i32
      }
      %f = ostrel.sblock.isolated() -> ((i32) -> i32) {
        %g = ostrel.sblock() -> ((i32) -> i32) {
          %h = "test.fn"() : () -> ((i32) -> i32)
          ostrel.sblock.return %h : (i32) -> i32
        }
        ostrel.sblock.return %g : (i32) -> i32
      }
      ostrel.return %i : i32
    }
    ostrel.method.df @tamb(%v: !tamb.value<i32>, %w: !tamb.value<i1>) -> !tamb.value<i32> {
      %t:2 = ostrel.sblock.tamb(%p : !tamb.value<i32> = %v, %q : !tamb.value<i1> = %w) -> (!tamb.value<i32>, !tamb.value<i1>) {
        "test.use"(%p, %q) : (i32, i1) -> ()
        ostrel.sblock.return %p, %q : i32, i1
      }
      ostrel.return %t#0 : !tamb.value<i32>
    }
    ostrel.method @inline(%c: i1) {
      ostrel.sblock.inline.begin
      ostrel.sblock.inline.begin {tag = 1 : i32}
      "test.op"() : () -> ()
      ostrel.sblock.inline.end
      "test.br"()[^bb1] : () -> ()
    ^bb1:
      ostrel.sblock.inline.end
      ostrel.return
    }
    ostrel.method @pipeline() {
      %0:4 = ostrel.pipeline.header
      %1:4 = ostrel.pipeline.header {stage = 0 : i32}
      "test.use"(%0#0, %0#1, %0#2, %0#3, %1#0) : (!quon.clock, i1, i1, i1, !quon.clock) -> ()
      ostrel.return
    }
  }
  ostrel.class sym @Anywhere {
    ostrel.sblock() {
      %0:4 = ostrel.pipeline.header
    }
  }
}
