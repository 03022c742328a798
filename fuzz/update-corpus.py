#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the lit test inputs.

Every test file of test/ (each split of it, without its comment lines) and
the example design become seeds:
  <out>/text/      every input, valid or not (for ostrel-text-fuzzer)
  <out>/mutate/    the inputs that parse and verify (for ostrel-mutate-fuzzer)
  <out>/bytecode/  those inputs as bytecode (for ostrel-bytecode-fuzzer)

  fuzz/update-corpus.py --ostrel-opt build/bin/ostrel-opt --out <dir>

A fuzzer build (OSTREL_BUILD_FUZZERS) runs it into <build>/fuzz-seeds
whenever a test changes, so the seeds always follow the tests. fuzz/corpus
holds only the seeds that are not copies of tests: inputs a fuzz campaign
found, in forms the tests cannot make (bytecode of IR that no longer
verifies).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPLIT = re.compile(r"^\s*// -----\s*$", re.MULTILINE)
COMMENT_LINE = re.compile(r"^\s*//.*\n?", re.MULTILINE)


def test_inputs():
    """Yields (seed name, text) for every input of the test tree."""
    test_dir = os.path.join(ROOT, "test")
    for dirpath, dirnames, filenames in os.walk(test_dir):
        dirnames[:] = sorted(d for d in dirnames if d != "ostrel-roundtrip")
        for filename in sorted(filenames):
            if not filename.endswith(".mlir"):
                continue
            path = os.path.join(dirpath, filename)
            rel = os.path.relpath(path, test_dir)
            stem = rel[: -len(".mlir")].replace(os.sep, "-")
            with open(path, encoding="utf-8") as f:
                chunks = SPLIT.split(f.read())
            for index, chunk in enumerate(chunks):
                text = COMMENT_LINE.sub("", chunk).strip()
                if text:
                    yield "%s-%d" % (stem, index), text + "\n"
    with open(os.path.join(ROOT, "examples", "design.mlir"),
              encoding="utf-8") as f:
        yield "example-design", COMMENT_LINE.sub("", f.read())


def to_bytecode(ostrel_opt, text):
    """The bytecode of `text`, or None if it does not parse and verify."""
    result = subprocess.run(
        [ostrel_opt, "--allow-unregistered-dialect", "--emit-bytecode", "-"],
        input=text.encode(), capture_output=True)
    return result.stdout if result.returncode == 0 else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ostrel-opt", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    dirs = {kind: os.path.join(args.out, kind)
            for kind in ("text", "mutate", "bytecode")}
    for path in dirs.values():
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)

    counts = dict.fromkeys(dirs, 0)
    for name, text in test_inputs():
        with open(os.path.join(dirs["text"], name + ".mlir"), "w",
                  encoding="utf-8") as f:
            f.write(text)
        counts["text"] += 1
        bytecode = to_bytecode(args.ostrel_opt, text)
        if bytecode is None:
            continue
        with open(os.path.join(dirs["mutate"], name + ".mlir"), "w",
                  encoding="utf-8") as f:
            f.write(text)
        with open(os.path.join(dirs["bytecode"], name + ".mlirbc"),
                  "wb") as f:
            f.write(bytecode)
        counts["mutate"] += 1
        counts["bytecode"] += 1
    print(", ".join("%d %s seeds" % (n, kind) for kind, n in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
