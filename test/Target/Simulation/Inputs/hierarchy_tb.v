// Resets the design for the first cycle and again at cycle 5, then prints
// its outputs before each rising edge.
module tb;
  reg clk = 0, rst = 1;
  reg [3:0] step = 4'd3;
  wire [7:0] count, twice, late, wide;
  wire odd;
  top dut (.clk(clk), .rst(rst), .step_in(step), .reg_1(count), .a_b(twice),
           ._1st(late), .a_b_1(wide), .out(odd));
  integer cycle;
  initial begin
    for (cycle = 0; cycle < 8; cycle = cycle + 1) begin
      rst = (cycle == 0 || cycle == 5);
      #1;
      $display("cycle %0d count=%h twice=%h late=%h wide=%h odd=%b", cycle,
               count, twice, late, wide, odd);
      clk = 1; #1; clk = 0;
    end
    $finish;
  end
endmodule
