#!/usr/bin/env python3
"""A wide class and a container that drives and reads every port of it.

    gen_wide_class.py N OUTDIR

writes OUTDIR/design.mlir: a class @Wide of N input ports `i<k>` and N
output ports `o<k>`, each output the input of its number xor a constant of
its own, at widths that vary with k (some outputs through an output wire),
and a top-level container @Top that drives input k with the low bits of
`x + k` and passes output k to its own output `r<k>`. The accesses through
the instance come in a shuffled order, half through the instance and half
through a one-step path, so that every port is found by its name and not
by its position. OUTDIR/tb.v drives `x` with a few values and prints every
output; OUTDIR/expected.txt is what it must print, computed here.
"""

import os
import random
import sys

WIDTHS = [1, 3, 8, 13, 32, 33]
XS = [0, 5, 0xFFFFFFFF, 0x12345678]


def main():
    n = int(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(n)
    width = [WIDTHS[k % len(WIDTHS)] for k in range(n)]
    const = [rng.getrandbits(w) for w in width]

    lines = ["ostrel.design @w {", "  ostrel.class sym @Wide {"]
    for k in range(n):
        w = width[k]
        lines.append(f"    %i{k} = ostrel.port.input sym @i{k} : i{w}")
        lines.append(f"    %o{k} = ostrel.port.output sym @o{k} : i{w}")
    for k in range(n):
        w = width[k]
        ref = f"!ostrel.portref<in i{w}>"
        lines.append(f"    %i{k}.v = ostrel.port.read %i{k} : {ref}")
        lines.append(f"    %c{k} = arith.constant {const[k]} : i{w}")
        lines.append(f"    %x{k} = arith.xori %i{k}.v, %c{k} : i{w}")
        value = f"%x{k}"
        if k % 5 == 0:
            lines.append(f"    %w{k} = ostrel.wire.output @w{k}, %x{k} : i{w}")
            lines.append(f"    %w{k}.v = ostrel.port.read %w{k} : "
                         f"!ostrel.portref<out i{w}>")
            value = f"%w{k}.v"
        lines.append(f"    ostrel.port.write %o{k}, {value} : "
                     f"!ostrel.portref<out i{w}>")
    lines.append("  }")

    scope = "!ostrel.scoperef<@w::@Wide>"
    lines += ["  ostrel.container sym @Top top_level {",
              "    %x = ostrel.port.input sym @x : i33",
              f"    %wide = ostrel.instance @wide, <@w::@Wide>",
              f"    %path = ostrel.path [#ostrel.step<child, @wide : {scope}>]",
              "    %x.v = ostrel.port.read %x : !ostrel.portref<in i33>"]
    for k in range(n):
        lines.append(f"    %r{k} = ostrel.port.output sym @r{k} : i{width[k]}")
    order = list(range(n))
    rng.shuffle(order)
    for k in order:
        w = width[k]
        via = "%wide" if k % 2 else "%path"
        lines.append(f"    %k{k} = arith.constant {k} : i33")
        lines.append(f"    %s{k} = arith.addi %x.v, %k{k} : i33")
        driven = f"%s{k}"
        if w != 33:
            lines.append(f"    %t{k} = arith.trunci %s{k} : i33 to i{w}")
            driven = f"%t{k}"
        lines.append(f"    %a{k} = ostrel.get_port {via}, @i{k} : {scope} -> "
                     f"!ostrel.portref<in i{w}>")
        lines.append(f"    ostrel.port.write %a{k}, {driven} : "
                     f"!ostrel.portref<in i{w}>")
    rng.shuffle(order)
    for k in order:
        w = width[k]
        via = "%path" if k % 2 else "%wide"
        lines.append(f"    %b{k} = ostrel.get_port {via}, @o{k} : {scope} -> "
                     f"!ostrel.portref<out i{w}>")
        lines.append(f"    %b{k}.v = ostrel.port.read %b{k} : "
                     f"!ostrel.portref<out i{w}>")
        lines.append(f"    ostrel.port.write %r{k}, %b{k}.v : "
                     f"!ostrel.portref<out i{w}>")
    lines += ["  }", "}"]
    with open(os.path.join(out, "design.mlir"), "w") as f:
        f.write("\n".join(lines) + "\n")

    tb = ["module tb;", "  reg [32:0] x;"]
    for k in range(n):
        tb.append(f"  wire [{width[k] - 1}:0] r{k};")
    tb.append("  Top dut (.x(x)" +
              "".join(f", .r{k}(r{k})" for k in range(n)) + ");")
    tb.append("  initial begin")
    expected = []
    for x in XS:
        tb.append(f"    x = 33'h{x:x}; #1;")
        for k in range(n):
            tb.append(f'    $display("x={x:x} r{k}=%h", r{k});')
            w = width[k]
            value = ((x + k) & ((1 << w) - 1)) ^ const[k]
            digits = (w + 3) // 4
            expected.append(f"x={x:x} r{k}={value:0{digits}x}")
    tb += ["    $finish;", "  end", "endmodule"]
    with open(os.path.join(out, "tb.v"), "w") as f:
        f.write("\n".join(tb) + "\n")
    with open(os.path.join(out, "expected.txt"), "w") as f:
        f.write("\n".join(expected) + "\n")


if __name__ == "__main__":
    main()
