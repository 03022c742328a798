#!/usr/bin/env python3
"""Exports each generated design and holds it against the generator's model.

    check_random_designs.py --opt CMD --translate CMD --iverilog CMD
        --vvp CMD --lint CMD --yosys CMD --work DIR SEED...

For every seed: generate the design, lower its methods, calls and static
blocks with the three passes (`--opt`), check the result, export it,
simulate the export with its testbench and compare what it prints with the
model's values, lint it and synthesise it. Prints one line per seed and exits non-zero on the first
disagreement, with the commands' output.
"""

import argparse
import os
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(cmd, **kwargs):
    result = subprocess.run(cmd, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, **kwargs)
    if result.returncode != 0:
        print("failed: %s\n%s" % (" ".join(cmd), result.stdout))
        sys.exit(1)
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    for tool in ("opt", "translate", "iverilog", "vvp", "lint", "yosys",
                 "work"):
        parser.add_argument("--" + tool, required=True)
    parser.add_argument("seeds", nargs="+", type=int)
    args = parser.parse_args()
    for seed in args.seeds:
        work = os.path.join(args.work, str(seed))
        run([sys.executable, os.path.join(HERE, "gen_random_design.py"),
             str(seed), work])
        verilog = os.path.join(work, "design.v")
        lowered = os.path.join(work, "lowered.mlir")
        run(shlex.split(args.opt) +
            [os.path.join(work, "design.mlir"), "--ostrel-inline-sblocks",
             "--ostrel-flatten-methods",
             "--ostrel-methods-to-units=erase-uncalled", "-o", lowered])
        run(shlex.split(args.opt) + [lowered, "--ostrel-check", "-o",
                                     os.devnull])
        with open(lowered) as f:
            left = [word for word in ("ostrel.method", "ostrel.call",
                                      "ostrel.sblock")
                    if word in f.read()]
        if left:
            print("seed %d: %s left after lowering" % (seed, ", ".join(left)))
            sys.exit(1)
        run(shlex.split(args.translate) +
            ["--export-verilog", lowered, "-o", verilog])
        sim = os.path.join(work, "design.vvp")
        run(shlex.split(args.iverilog) +
            ["-o", sim, verilog, os.path.join(work, "tb.v")])
        printed = [line for line in
                   run(shlex.split(args.vvp) + [sim]).splitlines()
                   if line.startswith("cycle ")]
        with open(os.path.join(work, "expected.txt")) as f:
            expected = [line for line in f.read().splitlines() if line]
        if printed != expected:
            print("seed %d: the simulation disagrees with the model" % seed)
            for got, want in zip(printed, expected):
                if got != want:
                    print("  simulated: %s\n  model:     %s" % (got, want))
                    break
            sys.exit(1)
        run(shlex.split(args.lint) + ["--top-module", "top", verilog])
        run(shlex.split(args.yosys) +
            ["-p", "read_verilog -sv %s; synth -top top; check -assert" %
             verilog])
        print("seed %d: %d values agree with the model; lint and synthesis "
              "clean" % (seed, len(expected)))


if __name__ == "__main__":
    main()
