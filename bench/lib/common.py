"""Names the parts of bench/run share: the sides compared, the phases
measured, the sections, the shapes, the library's passes, and the log."""

import os
import sys

# bench/, which holds gen_design.py, and the repository's root.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

SIDES = ("ostrel", "ref", "mlir")
SIDE_NAMES = {"ostrel": "ostrel", "ref": "ref", "mlir": "mlir-opt"}
PHASES = ("parse", "verify", "parse+verify", "print", "parse+verify+print",
          "canonicalize", "bc-write", "bc-read")
# Phases measured directly (verify and parse+verify+print are derived).
MEASURED = ("parse", "parse+verify", "print", "canonicalize", "bc-write",
            "bc-read")
COUNT_PHASES = ("parse", "verify", "parse+verify", "print", "canonicalize",
                "bc-write", "bc-read")
# Sections kept in a module of their own in bench/lib, each with
# `measure(build, work, runs, quick, **options)` and `report(rep, figures)`
# (the export section takes `no_downstream`).
EXTRA_SECTIONS = {
    "export": "export_bench",
}
SECTIONS = ("phases", "threads", "counts", "shared", "chain", "passes", "lsp") + \
    tuple(EXTRA_SECTIONS) + ("netlist",)
SHAPE_TITLES = {"many": "many small classes",
                "wide": "one wide class, mostly ports and port accesses"}

# The language server's queries, as ostrel-lsp-bench reports them.
LSP_QUERIES = ("definition", "references", "hover", "completion", "outline")

# The library's passes: (label, flags, name of the pass's entry in the
# driver's timing report, which is its command-line argument).
PASSES = (("ostrel-check", ["--ostrel-check"], "ostrel-check"),
          ("ostrel-remove-unused", ["--ostrel-remove-unused"],
           "ostrel-remove-unused"),
          ("ostrel-print-hierarchy", [f"--ostrel-print-hierarchy=output="
                                      f"{os.devnull}"],
           "ostrel-print-hierarchy"))


def log(msg):
    print(msg, file=sys.stderr, flush=True)
