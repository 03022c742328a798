// The input of doubled-driver.test: a datapath of 60 lines, an adder and a
// scaler placed by a top-level core, whose output port @out is written twice.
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
  ostrel.class sym @Scale {
    %x = ostrel.port.input sym @x : i32
    %y = ostrel.port.output sym @y : i32
    %x.val = ostrel.port.read %x : !ostrel.portref<in i32>
    %c3 = arith.constant 3 : i32
    %0 = arith.muli %x.val, %c3 : i32
    %c1 = arith.constant 1 : i32
    %1 = arith.subi %0, %c1 : i32
    ostrel.port.write %y, %1 : !ostrel.portref<out i32>
    ostrel.method @bias(%v: i32) -> i32 {
      ostrel.return %v : i32
    }
    ostrel.method @apply(%v: i32) -> i32 {
      %r = ostrel.call <@top::@bias>(%v) : (i32) -> i32
      %s = arith.addi %r, %v : i32
      ostrel.return %s : i32
    }
  }
  ostrel.container sym @Core top_level {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %in = ostrel.port.input sym @in : i32
    %k = ostrel.port.input sym @k : i32
    %out = ostrel.port.output sym @out : i32
    %adder = ostrel.instance @adder, <@top::@Adder>
    %scale = ostrel.instance @scale, <@top::@Scale>
    %in.val = ostrel.port.read %in : !ostrel.portref<in i32>
    %k.val = ostrel.port.read %k : !ostrel.portref<in i32>
    %adder.a = ostrel.get_port %adder, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    ostrel.port.write %adder.a, %in.val : !ostrel.portref<in i32>
    %adder.b = ostrel.get_port %adder, @b : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    ostrel.port.write %adder.b, %k.val : !ostrel.portref<in i32>
    %adder.sum = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    %sum.val = ostrel.port.read %adder.sum : !ostrel.portref<out i32>
    %scale.x = ostrel.get_port %scale, @x : !ostrel.scoperef<@top::@Scale> -> !ostrel.portref<in i32>
    ostrel.port.write %scale.x, %sum.val : !ostrel.portref<in i32>
    %scale.y = ostrel.get_port %scale, @y : !ostrel.scoperef<@top::@Scale> -> !ostrel.portref<out i32>
    %y.val = ostrel.port.read %scale.y : !ostrel.portref<out i32>
    %mask = arith.constant 255 : i32
    %masked = arith.andi %y.val, %mask : i32
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %held = quon.reg %masked, %clk.val {name = "held"} : i32
    %wide = arith.xori %held, %in.val : i32
    // The doubled driver: @out is written from the scaled sum and again
    // from the mixed value.
    ostrel.port.write %out, %y.val : !ostrel.portref<out i32>
    ostrel.port.write %out, %wide : !ostrel.portref<out i32>
  }
}
