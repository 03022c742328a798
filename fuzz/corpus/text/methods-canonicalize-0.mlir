ostrel.design @top {
  ostrel.class sym @A {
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
