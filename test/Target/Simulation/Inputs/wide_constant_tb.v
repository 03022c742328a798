// Prints the top, middle and bottom bits of wide-constant.test's output.
module tb;
  wire [65535:0] w;
  top dut (.w(w));
  initial #1 $display("%h %h %h", w[65535:65532], w[32767:32764], w[3:0]);
endmodule
