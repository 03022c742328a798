// Drives @Top of methods.mlir with random inputs from a fixed seed and
// compares each output with a model of its methods written here.
module tb;
  reg [7:0] a8, b8, sel;
  reg [32:0] a33, b33;
  reg [69:0] a70, b70;
  reg f, g;
  wire [7:0] m8, s8, n8, spare_o;
  wire [32:0] w33;
  wire [69:0] w70;
  wire o1a, o1b;

  top dut (.a8(a8), .b8(b8), .sel(sel), .a33(a33), .b33(b33), .a70(a70),
           .b70(b70), .f(f), .g(g), .m8(m8), .s8(s8), .n8(n8), .w33(w33),
           .w70(w70), .o1a(o1a), .o1b(o1b), .spare_o(spare_o));

  function [7:0] max8(input [7:0] x, input [7:0] y);
    max8 = x < y ? y : x;
  endfunction
  function [7:0] pick(input [7:0] s, input [7:0] x, input [7:0] y);
    case (s)
      8'd0, 8'd2: pick = max8(x, y);
      8'd1: pick = x - y;
      default: pick = x ^ s;
    endcase
  endfunction

  integer seed = 7, i, mismatches = 0;
  task check;
    begin
      if (m8 !== max8(a8, b8) || s8 !== pick(sel, b8, a8) ||
          n8 !== max8(b8, sel) ||
          w33 !== ($signed(a33) < $signed(b33) ? b33 - a33 : a33 + b33) ||
          w70 !== (f ? a70 + b70 + b70 : a70 + a70) ||
          o1a !== (f ? !g : g) || o1b !== (f ? 1'b1 : g) ||
          spare_o !== 8'h2a) begin
        mismatches = mismatches + 1;
        $display("MISMATCH a8=%h b8=%h sel=%h f=%b g=%b: m8=%h s8=%h n8=%h w33=%h w70=%h o1=%b%b",
                 a8, b8, sel, f, g, m8, s8, n8, w33, w70, o1a, o1b);
      end
    end
  endtask

  initial begin
    // A first vector worked by hand: 200 > 100 (m8 = s8 = c8, sel 2 taking
    // the larger), 100 > 2 (n8 = 64), 2 < 7 (w33 = 7 - 2), f (w70 = 2 + 2*2)
    // and g (o1 = !g, 1).
    a8 = 8'd200; b8 = 8'd100; sel = 8'd2;
    a33 = 33'd2; b33 = 33'd7; a70 = 70'd2; b70 = 70'd2; f = 1'b1; g = 1'b1;
    #1;
    $display("first: m8=%h s8=%h n8=%h w33=%h w70=%h o1=%b%b spare=%h",
             m8, s8, n8, w33, w70, o1a, o1b, spare_o);
    check;
    for (i = 1; i < 2000; i = i + 1) begin
      a8 = $random(seed); b8 = $random(seed);
      // Small selectors reach every case of the switch.
      sel = (i % 3 == 0) ? $random(seed) : ($random(seed) & 8'h3);
      a33 = {$random(seed), $random(seed)}; b33 = {$random(seed), $random(seed)};
      a70 = {$random(seed), $random(seed), $random(seed)};
      b70 = {$random(seed), $random(seed), $random(seed)};
      f = $random(seed); g = $random(seed);
      #1;
      check;
    end
    $display("checked %0d inputs, %0d mismatches", i, mismatches);
    $finish;
  end
endmodule
