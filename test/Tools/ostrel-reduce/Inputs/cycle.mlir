// A design with an instantiation cycle among units, ports and accesses that
// play no part in it: the input of reduce.test.
ostrel.design @top {
  ostrel.class sym @Adder {
    %a = ostrel.port.input sym @a : i32
    %b = ostrel.port.input sym @b : i32
    %sum = ostrel.port.output sym @sum : i32
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %b.val = ostrel.port.read %b : !ostrel.portref<in i32>
    %0 = arith.addi %a.val, %b.val : i32
    ostrel.port.write %sum, %0 : !ostrel.portref<out i32>
  }
  ostrel.class sym @Loop {
    %x = ostrel.port.input sym @x : i32
    %adder = ostrel.instance @adder, <@top::@Adder>
    %again = ostrel.instance @again, <@top::@Loop>
    %s = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    %v = ostrel.port.read %s : !ostrel.portref<out i32>
  }
  ostrel.class sym @Spare {
    %q = ostrel.port.output sym @q : i32
  }
  ostrel.container sym @Core top_level {
    %l = ostrel.instance @l, <@top::@Loop>
  }
}
