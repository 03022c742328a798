"""The export section of bench/run: ostrel-translate --export-verilog on a
generated structural design against parse+verify of the same file by
ostrel-opt, at N/10 and N operations (N = 500,000 by default, 50,000 with
--quick), with peak memory.

What the figures answer: the export (its own verification, the design
checks and the writing, that is the translation's time less the parse and
verify it starts with) should cost no more than parse+verify, grow
linearly (ten times the operations, at most eleven times the time), and
peak at no more than 1.5 times the memory of parse+verify."""

import os
import statistics

from measure import run_tool, timing_flags

TRANSLATION = "Write the hardware of ostrel designs as Verilog"


def write_design(path, ops):
    """A design of about `ops` operations that exports: leaf classes of
    ports, arithmetic and a register, placed by one top-level container
    that drives every input and reads every output."""
    lines = ["ostrel.design @bench {"]
    leaf_ops = 40
    leaves = max(1, ops // (leaf_ops + 12))
    for k in range(leaves):
        u = "L%d" % k
        lines += [
            "  ostrel.class sym @%s {" % u,
            "    %%clk = ostrel.port.input sym @%s_clk : !quon.clock" % u,
            "    %%rst = ostrel.port.input sym @%s_rst : i1" % u,
            "    %%a = ostrel.port.input sym @%s_a : i32" % u,
            "    %%b = ostrel.port.input sym @%s_b : i32" % u,
            "    %%y = ostrel.port.output sym @%s_y : i32" % u,
            "    %c = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>",
            "    %r = ostrel.port.read %rst : !ostrel.portref<in i1>",
            "    %v0 = ostrel.port.read %a : !ostrel.portref<in i32>",
            "    %v1 = ostrel.port.read %b : !ostrel.portref<in i32>",
            "    %z = arith.constant 0 : i32",
        ]
        kinds = ["addi", "xori", "subi", "andi", "ori", "shrui", "muli"]
        n = 2
        for i in range(leaf_ops - 14):
            lines.append("    %%v%d = arith.%s %%v%d, %%v%d : i32" % (
                n, kinds[i % len(kinds)], n - 1, n - 2))
            n += 1
        lines += [
            "    %%q = quon.reg %%v%d, %%c reset %%r, %%z : i32" % (n - 1),
            "    %%s = arith.cmpi slt, %%q, %%v%d : i32" % (n - 1),
            "    %%m = arith.select %%s, %%q, %%v%d : i32" % (n - 1),
            "    ostrel.port.write %y, %m : !ostrel.portref<out i32>",
            "  }",
        ]
    lines += [
        "  ostrel.container sym @Top top_level {",
        "    %clk = ostrel.port.input sym @top_clk : !quon.clock",
        "    %rst = ostrel.port.input sym @top_rst : i1",
        "    %in = ostrel.port.input sym @top_in : i32",
        "    %out = ostrel.port.output sym @top_out : i32",
        "    %c = ostrel.port.read %clk : !ostrel.portref<in !quon.clock>",
        "    %r = ostrel.port.read %rst : !ostrel.portref<in i1>",
        "    %y0 = ostrel.port.read %in : !ostrel.portref<in i32>",
    ]
    for k in range(leaves):
        u = "L%d" % k
        ref = "!ostrel.scoperef<@bench::@%s>" % u
        lines += [
            "    %%i%d = ostrel.instance @i%d, <@bench::@%s>" % (k, k, u),
            "    %%i%d.clk = ostrel.get_port %%i%d, @%s_clk : %s -> "
            "!ostrel.portref<in !quon.clock>" % (k, k, u, ref),
            "    ostrel.port.write %%i%d.clk, %%c : "
            "!ostrel.portref<in !quon.clock>" % k,
            "    %%i%d.rst = ostrel.get_port %%i%d, @%s_rst : %s -> "
            "!ostrel.portref<in i1>" % (k, k, u, ref),
            "    ostrel.port.write %%i%d.rst, %%r : !ostrel.portref<in i1>"
            % k,
        ]
        for p in ("a", "b"):
            lines += [
                "    %%i%d.%s = ostrel.get_port %%i%d, @%s_%s : %s -> "
                "!ostrel.portref<in i32>" % (k, p, k, u, p, ref),
                "    ostrel.port.write %%i%d.%s, %%y%d : "
                "!ostrel.portref<in i32>" % (k, p, k),
            ]
        lines += [
            "    %%i%d.y = ostrel.get_port %%i%d, @%s_y : %s -> "
            "!ostrel.portref<out i32>" % (k, k, u, ref),
            "    %%y%d = ostrel.port.read %%i%d.y : !ostrel.portref<out i32>"
            % (k + 1, k),
        ]
    lines += [
        "    ostrel.port.write %%out, %%y%d : !ostrel.portref<out i32>"
        % leaves,
        "  }",
        "}",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return sum(1 for line in lines if " = " in line or "ostrel.port.write"
               in line or line.strip().startswith(("ostrel.class",
                                                   "ostrel.container")))


def measure(build, work, runs, quick):
    """Figures at N/10 and N: parse+verify and export times, peaks."""
    ostrel = os.path.join(build, "bin", "ostrel-opt")
    translate = os.path.join(build, "bin", "ostrel-translate")
    n = 50000 if quick else 500000
    res = {}
    for size in (n // 10, n):
        path = os.path.join(work, "export-%d.mlir" % size)
        ops = write_design(path, size)
        pv, ex, pv_peak, ex_peak = [], [], [], []
        for _ in range(runs):
            t, peak = run_tool([ostrel, path, "-o", os.devnull] +
                               timing_flags(True))
            pv.append(t.get("Parser", 0.0))
            pv_peak.append(peak)
            t, peak = run_tool([translate, "--export-verilog", path, "-o",
                                os.devnull] + timing_flags(True))
            ex.append(t.get(TRANSLATION, 0.0))
            ex_peak.append(peak)
        pv_t = statistics.median(pv)
        res[size] = {"ops": ops, "parse+verify": pv_t,
                     "export": statistics.median(ex) - pv_t,
                     "pv_peak": statistics.median(pv_peak),
                     "ex_peak": statistics.median(ex_peak)}
    return res


def report(rep, res):
    rep.out("## Export to Verilog")
    rep.out()
    rep.out("ostrel-translate --export-verilog on a structural design "
            "(leaf classes with arithmetic and a register, one top-level "
            "container placing them), against ostrel-opt's parse+verify of "
            "the same file; the export's time is the translation's less "
            "that parse+verify. Peaks are maximum resident sets of the "
            "whole processes.")
    rep.out()
    rep.row("operations", "parse+verify", "export", "export / parse+verify",
            "peak parse+verify", "peak export", "peak ratio")
    rep.row(*["---"] * 7)
    for size in sorted(res):
        r = res[size]
        rep.row(r["ops"], "%.0f ms" % (r["parse+verify"] * 1000),
                "%.0f ms" % (r["export"] * 1000),
                "%.2f" % (r["export"] / r["parse+verify"]),
                "%.0f MiB" % (r["pv_peak"] / 2**20),
                "%.0f MiB" % (r["ex_peak"] / 2**20),
                "%.2f" % (r["ex_peak"] / r["pv_peak"]))
    small, large = sorted(res)
    rep.out()
    rep.out("Growth for ten times the operations: export x%.2f, "
            "parse+verify x%.2f." % (
                res[large]["export"] / res[small]["export"],
                res[large]["parse+verify"] / res[small]["parse+verify"]))
    rep.out()
