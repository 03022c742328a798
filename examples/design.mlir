// An example design: an adder class instantiated by a pipeline stage, a
// register container that holds the stage's sum from one clock edge to the
// next, a top-level core container that places the stage and feeds the
// registered sum back, and a controller class whose methods compute with
// static blocks.
ostrel.design @top {
  ostrel.class "adder" sym @Adder {
    %a = ostrel.port.input "a" sym @a : i32
    %b = ostrel.port.input "b" sym @b : i32
    %sum = ostrel.port.output "sum" sym @sum : i32
    ostrel.var @acc : memref<i32>
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %b.val = ostrel.port.read %b : !ostrel.portref<in i32>
    %0 = arith.addi %a.val, %b.val : i32
    // A wire written once: --canonicalize forwards the written value to the
    // wire's output and removes the wire and the write.
    %t, %t.out = ostrel.wire.input @t : i32
    ostrel.port.write %t, %0 : !ostrel.portref<in i32>
    ostrel.port.write %sum, %t.out : !ostrel.portref<out i32>
    // Reading an output port back: --canonicalize replaces the read by the
    // value written to the port.
    %sum.val = ostrel.port.read %sum : !ostrel.portref<out i32>
    // A wire read once: --canonicalize replaces the read by the wire's input
    // and removes the wire.
    %o = ostrel.wire.output @o, %sum.val : i32
    %o.val = ostrel.port.read %o : !ostrel.portref<out i32>
    %last = ostrel.port.output "last" sym @last : i32
    ostrel.port.write %last, %o.val : !ostrel.portref<out i32>
  }

  // A register with a synchronous, active-high reset to zero.
  ostrel.container sym @Regs {
    %clk = ostrel.port.input sym @clk : !quon.clock
    %rst = ostrel.port.input sym @rst : i1
    %d = ostrel.port.input sym @d : i32
    %q = ostrel.port.output sym @q : i32
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %d.val = ostrel.port.read %d : !ostrel.portref<in i32>
    %zero = arith.constant 0 : i32
    %r = quon.reg %d.val, %clk.val reset %rst.val, %zero {name = "r"} : i32
    ostrel.port.write %q, %r : !ostrel.portref<out i32>
  }

  ostrel.class "stage" sym @Stage {
    %clk = ostrel.port.input "clk" sym @stage_clk : !quon.clock
    %rst = ostrel.port.input "rst" sym @stage_rst : i1
    %adder = ostrel.instance @adder, <@top::@Adder>
    %regs = ostrel.container.instance @regs, <@top::@Regs>
    // A one-step path into a container instance is that instance.
    %p = ostrel.path [#ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
    // The adder's sum goes into the register stage's input.
    %adder.sum.ref = ostrel.get_port %adder, @sum : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<out i32>
    %adder.sum.ref.val = ostrel.port.read %adder.sum.ref : !ostrel.portref<out i32>
    %regs.d.ref = ostrel.get_port %p, @d : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<in i32>
    ostrel.port.write %regs.d.ref, %adder.sum.ref.val : !ostrel.portref<in i32>
    // The stage's clock and reset drive the register's.
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %regs.clk.ref = ostrel.get_port %p, @clk : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<in !quon.clock>
    ostrel.port.write %regs.clk.ref, %clk.val : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %regs.rst.ref = ostrel.get_port %p, @rst : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<in i1>
    ostrel.port.write %regs.rst.ref, %rst.val : !ostrel.portref<in i1>
    // The adder's accumulator, reached through the instance.
    %acc = ostrel.get_var %adder, @acc : !ostrel.scoperef<@top::@Adder> -> memref<i32>
    // An access whose result is never used: --canonicalize removes it.
    %adder.a.ref = ostrel.get_port %adder, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
  }

  ostrel.container "core" sym @Core top_level {
    %clk = ostrel.port.input "clk" sym @core_clk : !quon.clock
    %rst = ostrel.port.input "rst" sym @core_rst : i1
    %a = ostrel.port.input "a" sym @core_a : i32
    %stage = ostrel.instance @stage, <@top::@Stage>
    %clk.val = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>
    %stage.clk.ref = ostrel.get_port %stage, @stage_clk : !ostrel.scoperef<@top::@Stage> -> !ostrel.portref<in !quon.clock>
    ostrel.port.write %stage.clk.ref, %clk.val : !ostrel.portref<in !quon.clock>
    %rst.val = ostrel.port.read %rst : !ostrel.portref<in i1>
    %stage.rst.ref = ostrel.get_port %stage, @stage_rst : !ostrel.scoperef<@top::@Stage> -> !ostrel.portref<in i1>
    ostrel.port.write %stage.rst.ref, %rst.val : !ostrel.portref<in i1>
    %s = ostrel.path [#ostrel.step<child, @stage : !ostrel.scoperef<@top::@Stage>>,
                      #ostrel.step<child, @adder : !ostrel.scoperef<@top::@Adder>>]
    // The core's input is the adder's first.
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %a.ref = ostrel.get_port %s, @a : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    ostrel.port.write %a.ref, %a.val : !ostrel.portref<in i32>
    // Feed the registered sum back into the adder's second input.
    %r = ostrel.path [#ostrel.step<child, @stage : !ostrel.scoperef<@top::@Stage>>,
                      #ostrel.step<child, @regs : !ostrel.scoperef<@top::@Regs>>]
    %q.ref = ostrel.get_port %r, @q : !ostrel.scoperef<@top::@Regs> -> !ostrel.portref<out i32>
    %q.val = ostrel.port.read %q.ref : !ostrel.portref<out i32>
    %b.ref = ostrel.get_port %s, @b : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    ostrel.port.write %b.ref, %q.val : !ostrel.portref<in i32>
  }

  ostrel.class "controller" sym @Controller {
    // A method: control flow, calls, returns with values, static blocks of
    // the plain and isolated kinds, inline markers and a pipeline header.
    ostrel.method @scale(%x: i32, %factor: i32) -> (i32, i1) {
      %clock, %reset, %go, %stall = ostrel.pipeline.header
      ostrel.sblock.inline.begin
      %p = arith.muli %x, %factor : i32
      ostrel.sblock.inline.end
      // The body may use %go from outside; maxThreads bounds its threads.
      %s:2 = ostrel.sblock(%v : i32 = %p) -> (i32, i1) attributes {maxThreads = 4 : i64} {
        %z = arith.constant 0 : i32
        %neg = arith.cmpi slt, %v, %z : i32
        %flag = arith.andi %neg, %go : i1
        ostrel.sblock.return %v, %flag : i32, i1
      }
      // An isolated block sees only its arguments.
      %d = ostrel.sblock.isolated(%w : i32 = %s#0) -> i32 {
        %two = arith.constant 2 : i32
        %q = arith.divsi %w, %two : i32
        ostrel.sblock.return %q : i32
      }
      ostrel.return %d, %s#1 : i32, i1
    }
    // A method that calls another one, with an attribute on its result.
    ostrel.method @twice(%x: i32, %y: i32) -> i32 attributes {res_attrs = [{ostrel.kept}]} {
      %r:2 = ostrel.call <@top::@scale>(%x, %y) : (i32, i32) -> (i32, i1)
      %t:2 = ostrel.call <@top::@scale>(%r#0, %y) : (i32, i32) -> (i32, i1)
      ostrel.return %t#0 : i32
    }
    // A declared method without a body.
    ostrel.method @external(%x: i32) -> i32
    // A dataflow method: a graph region whose values may be used above
    // their definitions; it calls a method and runs a tamb static block.
    ostrel.method.df @step(%in: i32, %tok: !tamb.value<i32>) -> (i32, !tamb.value<i32>) {
      %sum = arith.addi %in, %twice : i32
      %twice = ostrel.call <@top::@twice>(%in, %in) : (i32, i32) -> i32
      %out = ostrel.sblock.tamb(%v : !tamb.value<i32> = %tok) -> !tamb.value<i32> {
        %one = arith.constant 1 : i32
        %n = arith.addi %v, %one : i32
        ostrel.sblock.return %n : i32
      }
      ostrel.return %sum, %out : i32, !tamb.value<i32>
    }
  }
}
