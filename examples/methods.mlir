// An example of behaviour that reaches the Verilog: a saturating
// accumulator whose class computes its next value with methods. @step
// branches on a mode, calls @clamp in one branch and adds through a static
// block in another; @clamp chooses between its operand and a limit with an
// `scf.if`. The registered total feeds back into the call every clock edge.
//
//   ostrel-opt examples/methods.mlir --ostrel-inline-sblocks \
//     --ostrel-flatten-methods --ostrel-methods-to-units=erase-uncalled \
//     | ostrel-translate --export-verilog
//
// writes one module per called method (`acc_step`, `acc_clamp`) and an
// instance of it per call.
ostrel.design @example {
  ostrel.class "acc" sym @Acc {
    %clk = ostrel.port.input "clk" sym @clk : !quon.clock
    %rst = ostrel.port.input "rst" sym @rst : i1
    %mode_port = ostrel.port.input "mode" sym @mode : i2
    %in = ostrel.port.input "in" sym @in : i16
    %total = ostrel.port.output "total" sym @total : i16
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %mode.val = ostrel.port.read %mode_port : !ostrel.portref<in i2>
    %in.val = ostrel.port.read %in : !ostrel.portref<in i16>
    %zero = arith.constant 0 : i16
    %acc_q = quon.reg %next, %clk.val reset %rst.val, %zero {name = "held"} : i16
    %next = ostrel.call <@example::@step>(%mode.val, %acc_q, %in.val)
        : (i2, i16, i16) -> i16
    ostrel.port.write %total, %acc_q : !ostrel.portref<out i16>

    // Mode 0 holds, 1 adds and saturates at 1000, 2 subtracts, 3 loads.
    ostrel.method @step(%mode: i2, %acc: i16, %x: i16) -> i16 {
      cf.switch %mode : i2, [
        default: ^load,
        0: ^done(%acc : i16),
        1: ^add,
        2: ^sub
      ]
    ^add:
      %sum = ostrel.sblock(%a : i16 = %acc, %b : i16 = %x) -> i16 {
        %s = arith.addi %a, %b : i16
        ostrel.sblock.return %s : i16
      }
      %limited = ostrel.call <@example::@clamp>(%sum) : (i16) -> i16
      cf.br ^done(%limited : i16)
    ^sub:
      %diff = arith.subi %acc, %x : i16
      cf.br ^done(%diff : i16)
    ^load:
      cf.br ^done(%x : i16)
    ^done(%v: i16):
      ostrel.return %v : i16
    }

    // The smaller of the value and 1000, unsigned.
    ostrel.method @clamp(%value: i16) -> i16 {
      %limit = arith.constant 1000 : i16
      %over = arith.cmpi ugt, %value, %limit : i16
      %r = scf.if %over -> i16 {
        scf.yield %limit : i16
      } else {
        scf.yield %value : i16
      }
      ostrel.return %r : i16
    }

    // Never called: no hardware.
    ostrel.method @describe(%v: i16) -> i16
  }
}
