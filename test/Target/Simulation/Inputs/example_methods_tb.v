// Drives examples/methods.mlir's accumulator through every mode.
module tb;
  reg clk = 0, rst = 1;
  reg [1:0] mode = 0;
  reg [15:0] in = 0;
  wire [15:0] total;
  acc dut (.clk(clk), .rst(rst), .mode(mode), .in(in), .total(total));
  task step(input [1:0] m, input [15:0] x);
    begin
      mode = m; in = x; #1;
      clk = 1; #1; clk = 0;
      $display("mode=%0d in=%0d total=%0d", m, x, total);
    end
  endtask
  initial begin
    step(0, 0);
    rst = 0;
    step(1, 300);
    step(1, 400);
    step(0, 999);
    step(1, 500);
    step(2, 250);
    step(3, 42);
    step(1, 65535);
    $finish;
  end
endmodule
