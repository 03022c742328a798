// Drives the counter of examples/python/build_counter.py (4 bits) for 30
// cycles: reset in cycles 0 and 25, disabled in cycles 5, 6 and 12. Before
// each rising edge it prints the inputs and outputs and compares them with
// a model of the counter; at the end it prints the number of mismatches.
module tb;
  reg clk = 0, rst = 1, en = 1;
  wire [3:0] count;
  wire wrap;
  top dut (.clk(clk), .rst(rst), .en(en), .count(count), .wrap(wrap));

  reg [3:0] expected;
  integer cycle, mismatches = 0;
  initial begin
    for (cycle = 0; cycle < 30; cycle = cycle + 1) begin
      rst = (cycle == 0 || cycle == 25);
      en = !(cycle == 5 || cycle == 6 || cycle == 12);
      #1;
      $display("cycle %0d rst=%b en=%b count=%0d wrap=%b", cycle, rst, en,
               count, wrap);
      // Before the first edge the register holds no value.
      if (cycle > 0 &&
          (count !== expected || wrap !== (expected == 4'hf && en))) begin
        $display("mismatch: expected count=%0d", expected);
        mismatches = mismatches + 1;
      end
      expected = rst ? 4'd0 : en ? expected + 4'd1 : expected;
      clk = 1; #1; clk = 0;
    end
    $display("%0d mismatches", mismatches);
    $finish;
  end
endmodule
