// Prints the outer top-level container's output for a few inputs.
module tb;
  reg [7:0] in;
  wire [7:0] out;
  top dut (.in(in), .out(out));
  initial begin
    in = 8'h00; #1 $display("in=%h out=%h", in, out);
    in = 8'h05; #1 $display("in=%h out=%h", in, out);
    in = 8'h7f; #1 $display("in=%h out=%h", in, out);
    in = 8'hfe; #1 $display("in=%h out=%h", in, out);
    $finish;
  end
endmodule
