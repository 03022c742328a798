#!/usr/bin/env python3
"""Shows, with MLIR's own dialects only, the cost of MLIR's verifier on many
small batches of operations that are isolated from above: each builtin.module
below holds two func.func operations, so verifying it starts a parallel batch
of two. With threads on, each batch goes through the context's thread pool
(a diagnostic handler, a task group, two tasks and a wait), which costs far
more than verifying two small functions; verification with threads is then
several times slower than without. A module with one function per nested
module (no batch) verifies faster with threads, as expected.

ostrel designs meet the same cost: a class with two methods (both isolated
from above) is such a batch. A host that verifies many small units can
verify with threads off (MLIRContext::disableMultithreading, or
--mlir-disable-threading in the drivers), or verify each design on its own
thread itself with the context's threading disabled.

Usage: nested-parallel-repro.py [--verify-bench build/bin/ostrel-verify-bench]
                                [--count 20000] [--pairs 6]
Writes the two inputs and runs ostrel-verify-bench on each: one parse, then
fresh copies verified alternately with the context's threads and with one,
in one process as a long-lived host does (the verifier only calls
mlir::verify; nothing of ostrel is in the inputs). Prints the medians.
"""

import argparse
import json
import os
import statistics
import subprocess
import tempfile

FUNC = """  func.func @f{j}(%a: i32) -> i32 {{
    %0 = arith.addi %a, %a : i32
    %1 = arith.muli %0, %a : i32
    return %1 : i32
  }}
"""


def write(path, count, funcs):
    with open(path, "w") as f:
        for _ in range(count):
            f.write("module {\n")
            for j in range(funcs):
                f.write(FUNC.format(j=j))
            f.write("}\n")


def verify_times(bench, path, pairs):
    """Median seconds of verification (single-threaded, threaded)."""
    out = subprocess.run([bench, path, "--pairs", str(pairs)], check=True,
                         capture_output=True, text=True).stdout
    result = json.loads(out.strip().splitlines()[-1])
    return (statistics.median(result["single"]),
            statistics.median(result["threaded"]), result["threads"])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--verify-bench", default=os.path.join(
        here, "..", "build", "bin", "ostrel-verify-bench"))
    ap.add_argument("--count", type=int, default=20000)
    ap.add_argument("--pairs", type=int, default=6)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        for funcs in (2, 1):
            path = os.path.join(work, f"nested-{funcs}.mlir")
            write(path, args.count, funcs)
            single, threaded, threads = verify_times(args.verify_bench, path,
                                                     args.pairs)
            print(f"{args.count} modules x {funcs} func.func: verification "
                  f"{single * 1e3:.1f} ms on one thread, "
                  f"{threaded * 1e3:.1f} ms on {threads} "
                  f"(speed-up {single / threaded:.2f})")


if __name__ == "__main__":
    main()
