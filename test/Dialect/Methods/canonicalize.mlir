// RUN: ostrel-opt %s --split-input-file --canonicalize="test-convergence" --allow-unregistered-dialect | FileCheck %s

// A pipeline header is pure: unused, it goes; used, it stays. Markers,
// calls and static blocks may have effects and stay even when unused.
ostrel.design @top {
  ostrel.class sym @A {
    // CHECK-LABEL: ostrel.method @m()
    // CHECK-NEXT: ostrel.sblock.inline.begin
    // CHECK-NEXT: %clock, %reset, %go, %stall = ostrel.pipeline.header
    // CHECK-NEXT: "test.use"(%go)
    // CHECK-NEXT: %{{.+}} = ostrel.call <@top::@m>() : () -> i32
    // CHECK-NEXT: %{{.+}} = ostrel.sblock () -> i32 {
    // CHECK: ostrel.sblock.inline.end
    // CHECK-NEXT: ostrel.return
    ostrel.method @m() {
      ostrel.sblock.inline.begin
      %unused:4 = ostrel.pipeline.header
      %used:4 = ostrel.pipeline.header
      "test.use"(%used#2) : (i1) -> ()
      %r = ostrel.call <@top::@m>() : () -> i32
      %s = ostrel.sblock() -> i32 {
        %c = "test.constant"() : () -> i32
        ostrel.sblock.return %c : i32
      }
      ostrel.sblock.inline.end
      ostrel.return
    }
  }
}
