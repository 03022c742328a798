// Drives async-reset.mlir's top: the reset rises, falls and pulses between
// clock edges, and the registers are printed after each change.
module tb;
  reg clk = 0, rst = 1;
  wire [7:0] a, s;
  integer n = 0;
  top dut (.clk(clk), .arst(rst), .srst(rst), .a_out(a), .s_out(s));
  task edge_;
    begin
      #5 clk = 1; n = n + 1;
      #1 $display("edge %0d: a=%h s=%h", n, a, s);
      #4 clk = 0;
    end
  endtask
  initial begin
    edge_;
    rst = 0;
    edge_;
    edge_;
    #2 rst = 1;
    #1 $display("reset rises: a=%h s=%h", a, s);
    edge_;
    #2 rst = 0;
    #1 $display("reset falls: a=%h s=%h", a, s);
    edge_;
    #2 rst = 1;
    #1 rst = 0;
    #1 $display("pulse: a=%h s=%h", a, s);
    edge_;
    $finish;
  end
endmodule
