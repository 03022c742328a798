ostrel.design @first {
  ostrel.container sym @adder {
    %a = ostrel.port.input sym @a : i4
    %b = ostrel.port.input sym @b : i4
    %s = ostrel.port.output sym @s : i4
    %a.val = ostrel.port.read %a : !ostrel.portref<in i4>
    %b.val = ostrel.port.read %b : !ostrel.portref<in i4>
    %sum = arith.addi %a.val, %b.val : i4
    ostrel.port.write %s, %sum : !ostrel.portref<out i4>
  }
  ostrel.container sym @core top_level {
    %x = ostrel.port.input sym @x : i4
    %y = ostrel.port.output sym @y : i4
    %x.val = ostrel.port.read %x : !ostrel.portref<in i4>
    %u = ostrel.container.instance @u, <@first::@adder>
    %u.a = ostrel.get_port %u, @a : !ostrel.scoperef<@first::@adder> -> !ostrel.portref<in i4>
    %u.b = ostrel.get_port %u, @b : !ostrel.scoperef<@first::@adder> -> !ostrel.portref<in i4>
    %u.s = ostrel.get_port %u, @s : !ostrel.scoperef<@first::@adder> -> !ostrel.portref<out i4>
    ostrel.port.write %u.a, %x.val : !ostrel.portref<in i4>
    ostrel.port.write %u.b, %x.val : !ostrel.portref<in i4>
    %s.val = ostrel.port.read %u.s : !ostrel.portref<out i4>
    ostrel.port.write %y, %s.val : !ostrel.portref<out i4>
  }
  ostrel.container "spare" sym @unplaced {
    %q = ostrel.port.output sym @q : i1
    %t = arith.constant true
    ostrel.port.write %q, %t : !ostrel.portref<out i1>
  }
}
ostrel.design @second {
  ostrel.container sym @core top_level {
    %i = ostrel.port.input sym @i : i2
    %j = ostrel.port.output sym @j : i2
    %i.val = ostrel.port.read %i : !ostrel.portref<in i2>
    ostrel.port.write %j, %i.val : !ostrel.portref<out i2>
  }
}
