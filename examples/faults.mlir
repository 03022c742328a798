// A design that verifies but is no design to build: `ostrel-opt
// examples/faults.mlir --ostrel-check` reports every fault below.
ostrel.design @top {
  ostrel.class sym @Adder {
    %a = ostrel.port.input sym @a : i32
    %sum = ostrel.port.output sym @sum : i32
    %carry = ostrel.port.output sym @carry : i1
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    ostrel.port.write %sum, %a.val : !ostrel.portref<out i32>
    ostrel.port.write %sum, %a.val : !ostrel.portref<out i32>
    ostrel.method @scale(%x: i32, %k: i32) -> i32 {
      ostrel.return %x : i32
    }
  }
  ostrel.class sym @Loop {
    %again = ostrel.instance @again, <@top::@Loop>
  }
  ostrel.class sym @Spare {}
  ostrel.container sym @Core top_level {
    %adder = ostrel.instance @adder, <@top::@Adder>
    %loop = ostrel.instance @loop, <@top::@Loop>
    %p = ostrel.path [#ostrel.step<child, @adder : !ostrel.scoperef<@top::@Loop>>]
  }
  ostrel.class sym @Driver {
    ostrel.method @run(%x: i8) -> () {
      %r = ostrel.call <@top::@scale>(%x, %x) : (i8, i8) -> i32
      ostrel.return
    }
  }
}
