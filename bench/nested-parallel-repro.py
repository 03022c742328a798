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

Usage: nested-parallel-repro.py [--tool mlir-opt-22] [--count 20000] [--runs 5]
Prints, for the two inputs with threads on and off, the time verification
takes: the median of parsing with the verifier minus the median of parsing
without it, from the tool's own --mlir-timing report.
"""

import argparse
import json
import os
import shutil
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


def parse_time(tool, path, threads, verify):
    """The wall time of parsing (and verifying), from --mlir-timing."""
    cmd = [tool, path, "-o", os.devnull, "--mlir-timing",
           "--mlir-output-format=json"]
    if not threads:
        cmd.append("--mlir-disable-threading")
    if not verify:
        cmd.append("--mlir-very-unsafe-disable-verifier-on-parsing")
    err = subprocess.run(cmd, check=True, capture_output=True,
                         text=True).stderr
    entries = json.loads(err[err.find("["):err.rfind("]") + 1])
    return sum(e["wall"]["duration"] for e in entries
               if e.get("name") == "Parser")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tool", default=shutil.which("mlir-opt-22") or
                    "/usr/lib/llvm-22/bin/mlir-opt")
    ap.add_argument("--count", type=int, default=20000)
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as work:
        for funcs in (2, 1):
            path = os.path.join(work, f"nested-{funcs}.mlir")
            write(path, args.count, funcs)
            for threads in (False, True):
                # Runs with and without the verifier alternate, so that
                # both see the same load.
                verify, parse = [], []
                for _ in range(args.runs):
                    verify.append(parse_time(args.tool, path, threads, True))
                    parse.append(parse_time(args.tool, path, threads, False))
                ms = (statistics.median(verify) -
                      statistics.median(parse)) * 1e3
                print(f"{args.count} modules x {funcs} func.func, threads "
                      f"{'on ' if threads else 'off'}: verification "
                      f"{ms:.1f} ms")


if __name__ == "__main__":
    main()
