// The input of reductions.test: one of each operation a reduction rewrites.
ostrel.design @top {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i32
    %q = ostrel.port.output sym @q : i32
    ostrel.var @acc : memref<i32>
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %one = arith.constant 1 : i32
    %sum = arith.addi %a.val, %one : i32
    ostrel.port.write %q, %sum : !ostrel.portref<out i32>
    ostrel.method @id(%x: i32) -> i32 {
      ostrel.return %x : i32
    }
    ostrel.method @unused(%x: i32) -> i32 {
      ostrel.return %x : i32
    }
    ostrel.method @twice(%x: i32) -> i32 {
      %r = ostrel.call <@top::@id>(%x) : (i32) -> i32
      %s = arith.addi %r, %r : i32
      %again = ostrel.call <@top::@twice>(%s) : (i32) -> i32
      ostrel.return %again : i32
    }
  }
  ostrel.container sym @Core top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %rst = ostrel.port.input sym @rst : i1
    %in = ostrel.port.input sym @in : i32
    %out = ostrel.port.output sym @out : i32
    %leaf = ostrel.instance @leaf, <@top::@Leaf>
    %in.val = ostrel.port.read %in : !ostrel.portref<in i32>
    %leaf.a = ostrel.get_port %leaf, @a : !ostrel.scoperef<@top::@Leaf> -> !ostrel.portref<in i32>
    ostrel.port.write %leaf.a, %in.val : !ostrel.portref<in i32>
    %leaf.q = ostrel.get_port %leaf, @q : !ostrel.scoperef<@top::@Leaf> -> !ostrel.portref<out i32>
    %q.val = ostrel.port.read %leaf.q : !ostrel.portref<out i32>
    %acc = ostrel.get_var %leaf, @acc : !ostrel.scoperef<@top::@Leaf> -> memref<i32>
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %zero = arith.constant 0 : i32
    %held = quon.reg %q.val, %clk.val reset %rst.val, %zero {name = "held"} : i32
    ostrel.port.write %out, %held : !ostrel.portref<out i32>
  }
}
