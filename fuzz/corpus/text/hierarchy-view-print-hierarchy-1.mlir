ostrel.design @top {
  ostrel.class sym @Unit {
    %a = ostrel.port.input "a" sym @a : i32
    %t, %t.out = ostrel.wire.input @t : i32
    %sum = ostrel.port.output "sum" sym @sum : i32
    %ref = ostrel.port.input sym @ref : !ostrel.portref<in i1>
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %o = ostrel.wire.output @o, %a.val : i32
    %q = ostrel.port.output "q" sym @q_sym : tensor<4xi8>
  }
  ostrel.container sym @Bare {}
}
