ostrel.design @d {
  ostrel.container sym @Leaf {
    %x = ostrel.port.input sym @x : i8
    %y = ostrel.port.output sym @y : i8
    %x.v = ostrel.port.read %x : !ostrel.portref<in i8>
    ostrel.port.write %y, %x.v : !ostrel.portref<out i8>
  }
  ostrel.container sym @Top top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %a = ostrel.port.input sym @a : i8
    %b = ostrel.port.input sym @b : i8
    %o = ostrel.port.output sym @o : i8
    %p = ostrel.port.output sym @p : i8
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %a.val = ostrel.port.read %a : !ostrel.portref<in i8>
    %b.val = ostrel.port.read %b : !ostrel.portref<in i8>
    %sum = arith.addi %a.val, %b.val : i8
    %a.b = arith.xori %sum, %a.val : i8
    %0 = arith.subi %a.b, %b.val : i8
    %1 = arith.andi %0, %0 : i8
    %total = arith.ori %1, %a.val : i8 loc("total")
    %acc = quon.reg %total, %clk.val : i8
    %2 = quon.reg %acc, %clk.val : i8
    %leaf = ostrel.container.instance @leaf, <@d::@Leaf>
    %leaf.x = ostrel.get_port %leaf, @x : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
    ostrel.port.write %leaf.x, %2 : !ostrel.portref<in i8>
    %w, %w.out = ostrel.wire.input @w : i8
    ostrel.port.write %w, %acc : !ostrel.portref<in i8>
    ostrel.port.write %o, %w.out : !ostrel.portref<out i8>
    %3 = arith.muli %a.val, %b.val : i8
    ostrel.port.write %p, %3 : !ostrel.portref<out i8>
  }
}
