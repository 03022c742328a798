"""The export section of bench/run: ostrel-translate --export-verilog on
generated designs against parse+verify of the same file by ostrel-opt, and
the downstream tools on what it writes.

- structural: leaf classes of ports, arithmetic and a register placed by a
  top-level container, at N/10 and N operations (N = 500,000 by default,
  50,000 with --quick), with peak memory;
- calls: one class whose body chains N calls of four two-block methods
  (gen_design.py --shape calls), at 3,000 and 30,000 calls (300 and 3,000
  with --quick);
- downstream: the structural design at 20,000 and 100,000 operations
  (2,000 and 10,000 with --quick), its export and the same Verilog read and
  written again by Yosys (`proc; opt_clean`), each linted by Verilator and
  compiled by Icarus Verilog (skipped with --export-no-downstream, or for a
  tool that is not installed).

What the figures answer: the export (its own verification, the design
checks and the writing, that is the translation's time less the parse and
verify it starts with) should cost no more than parse+verify, grow
linearly (ten times the operations, at most eleven times the time), and
peak at no more than 1.5 times the memory of parse+verify; and the Verilog
it writes should cost the downstream tools no more than 1.5 times what the
same design costs them as Yosys writes it."""

import os
import shutil
import statistics
import subprocess
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

from common import log
from measure import run_tool, timing_flags
import gen_design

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


# Calls in the chain of the calls shape, (default, --quick).
CALLS = ((3000, 30000), (300, 3000))
# Operations of the structural design given to the downstream tools.
DOWNSTREAM = ((20000, 100000), (2000, 10000))
# The limits: growth for ten times the size, the export over parse+verify,
# and a downstream tool on the export over the same tool on Yosys's form.
GROWTH = 1.1
RATIO = 1.0
DOWNSTREAM_RATIO = 1.5
# Downstream runs: median of this many, one run when the first takes
# longer than LONG_RUN seconds; a run is stopped after TIMEOUT seconds.
DOWNSTREAM_RUNS = 3
LONG_RUN = 60.0
TIMEOUT = 1800.0
YOSYS_SCRIPT = "read_verilog -sv {src}; proc; opt_clean; write_verilog {dst}"


def time_pair(ostrel, translate, path, runs):
    """Medians of parse+verify and of the translation, alternating, and
    their peaks; a file whose runs are short is run again, up to 10 times,
    until its runs have taken a second."""
    pv, ex, pv_peak, ex_peak = [], [], [], []
    spent = 0.0
    while len(pv) < runs or (spent < 1.0 and len(pv) < 10):
        t, peak = run_tool([ostrel, path, "-o", os.devnull] +
                           timing_flags(True))
        pv.append(t.get("Parser", 0.0))
        pv_peak.append(peak)
        t, peak = run_tool([translate, "--export-verilog", path, "-o",
                            os.devnull] + timing_flags(True))
        ex.append(t.get(TRANSLATION, 0.0))
        ex_peak.append(peak)
        spent += pv[-1] + ex[-1]
    pv_t = statistics.median(pv)
    return {"parse+verify": pv_t, "export": statistics.median(ex) - pv_t,
            "pv_peak": statistics.median(pv_peak),
            "ex_peak": statistics.median(ex_peak), "runs": len(pv)}


def run_timed(cmd, cwd):
    """(wall seconds, exit code, first lines of stderr) of one run."""
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return TIMEOUT, "timeout", ""
    wall = time.monotonic() - start
    err = proc.stderr.decode(errors="replace").strip().splitlines()
    return wall, proc.returncode, "\n".join(err[:3])


def series(cmd, cwd):
    """The median of DOWNSTREAM_RUNS runs of `cmd`, or the one run when it
    takes longer than LONG_RUN seconds or fails."""
    walls = []
    for _ in range(DOWNSTREAM_RUNS):
        wall, code, err = run_timed(cmd, cwd)
        walls.append(wall)
        if code != 0 or wall > LONG_RUN:
            break
    return {"wall": statistics.median(walls), "runs": len(walls),
            "code": code, "err": err}


def export_and_yosys(translate, yosys, work, size):
    """Writes the structural design of `size` operations, its export, and
    the export read and written by Yosys; returns their paths and sizes."""
    base = os.path.join(work, "downstream-%d" % size)
    src = base + ".mlir"
    ops = write_design(src, size)
    exported = base + ".v"
    subprocess.run([translate, "--export-verilog", src, "-o", exported],
                   check=True)
    res = {"ops": ops, "export": exported,
           "export_bytes": os.path.getsize(exported)}
    if yosys:
        yosys_form = base + ".yosys.v"
        start = time.monotonic()
        subprocess.run([yosys, "-q", "-p", YOSYS_SCRIPT.format(
            src=exported, dst=yosys_form)], check=True)
        res["yosys_wall"] = time.monotonic() - start
        res["yosys"] = yosys_form
        res["yosys_bytes"] = os.path.getsize(yosys_form)
    return res


def downstream(translate, work, sizes):
    """The downstream tools on the export and on Yosys's form of it, at
    each of `sizes`; every file's pipeline and every timed series runs in
    a process of its own, in parallel."""
    tools = {t: shutil.which(t) for t in ("yosys", "verilator", "iverilog")}
    res = {"sizes": list(sizes), "missing": sorted(t for t, p in
                                                  tools.items() if not p)}
    if not tools["yosys"] or not (tools["verilator"] or tools["iverilog"]):
        return res
    with ThreadPoolExecutor(len(sizes)) as pool:
        try:
            files = dict(zip(sizes, pool.map(
                lambda n: export_and_yosys(translate, tools["yosys"], work,
                                           n), sizes)))
        except subprocess.CalledProcessError as e:
            res["failed"] = "%s exited %d" % (os.path.basename(e.cmd[0]),
                                              e.returncode)
            return res
    res["files"] = files
    jobs = {}
    for size in sizes:
        for form in ("export", "yosys"):
            path = files[size][form]
            if tools["verilator"]:
                jobs[(size, "verilator", form)] = [
                    tools["verilator"], "--lint-only", "-Wall",
                    "-Wno-DECLFILENAME", "-Wno-UNUSED", "--top-module",
                    "Top", path]
            if tools["iverilog"]:
                jobs[(size, "iverilog", form)] = [
                    tools["iverilog"], "-g2012", "-o", os.devnull, path]
    log("  export downstream: %d series in parallel" % len(jobs))
    with ThreadPoolExecutor(len(jobs)) as pool:
        futures = {}
        for key, cmd in jobs.items():
            # Each in a directory of its own: Verilator may write there.
            cwd = tempfile.mkdtemp(prefix="%s-%s-%d-" % (key[1], key[2],
                                                         key[0]), dir=work)
            futures[key] = (pool.submit(series, cmd, cwd), cwd)
        res["times"] = {}
        for key, (future, cwd) in futures.items():
            res["times"][key] = future.result()
            shutil.rmtree(cwd, ignore_errors=True)
    return res


def measure(build, work, runs, quick, no_downstream=False):
    """The structural design at N/10 and N, the calls shape at its two
    sizes, and the downstream tools unless `no_downstream`."""
    ostrel = os.path.join(build, "bin", "ostrel-opt")
    translate = os.path.join(build, "bin", "ostrel-translate")
    n = 50000 if quick else 500000
    res = {"structural": {}, "calls": {}}
    for size in (n // 10, n):
        path = os.path.join(work, "export-%d.mlir" % size)
        ops = write_design(path, size)
        res["structural"][size] = dict(time_pair(ostrel, translate, path,
                                                 runs), ops=ops)
    for calls in CALLS[quick]:
        path = os.path.join(work, "export-calls-%d.mlir" % calls)
        lines = gen_design.calls_design(calls)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        res["calls"][calls] = dict(time_pair(ostrel, translate, path, runs),
                                   ops=gen_design.count_ops(lines))
    if not no_downstream:
        res["downstream"] = downstream(translate, work, DOWNSTREAM[quick])
    return res


def state(met):
    return {True: "met", False: "NOT met", None: "not measured"}[met]


def report_design(rep, key, title, unit, figures, targets):
    """The table of one design at its two sizes, its growth, and its
    targets appended to `targets`."""
    rep.out("%s. The export's time is the translation's less the median "
            "parse+verify; peaks are maximum resident sets of the whole "
            "processes." % title)
    rep.out()
    rep.out("| %s | operations | parse+verify | export | export / "
            "parse+verify | peak parse+verify | peak export | peak ratio | "
            "runs |" % unit)
    rep.out("|" + "---|" * 9)
    for size in sorted(figures):
        r = figures[size]
        rep.out("| %d | %d | %.1f ms | %.1f ms | %.2f | %.0f MiB | %.0f MiB "
                "| %.2f | %d |" % (
                    size, r["ops"], r["parse+verify"] * 1000,
                    r["export"] * 1000, r["export"] / r["parse+verify"],
                    r["pv_peak"] / 2**20, r["ex_peak"] / 2**20,
                    r["ex_peak"] / r["pv_peak"], r["runs"]))
        for k in ("parse+verify", "export", "pv_peak", "ex_peak"):
            rep.row("export", key, r["ops"], "ostrel", k, r[k])
    small, large = sorted(figures)
    s, lg = figures[small], figures[large]
    factor = lg["ops"] / s["ops"]
    grew = lg["export"] / s["export"] if s["export"] > 0 else float("inf")
    rep.out()
    rep.out("Growth for x%.1f the operations: export x%.2f, parse+verify "
            "x%.2f." % (factor, grew,
                        lg["parse+verify"] / s["parse+verify"]))
    rep.out()
    targets.append(("%s: export grows x%.2f for x%.1f the operations "
                    "(target <= x%.1f)" % (key, grew, factor,
                                           GROWTH * factor),
                    grew <= GROWTH * factor))
    v = lg["export"] / lg["parse+verify"]
    targets.append(("%s: export at %d operations %.2fx parse+verify "
                    "(target <= %.0fx)" % (key, lg["ops"], v, RATIO),
                    v <= RATIO))


def cell(t):
    if t is None:
        return "-"
    text = "%.2f s" % t["wall"]
    if t["code"] != 0:
        text += " (%s)" % ("timeout" if t["code"] == "timeout" else
                          "exit %s" % t["code"])
    return text


def report_downstream(rep, d, targets):
    rep.out("### Downstream tools on the export")
    rep.out()
    if d.get("missing"):
        rep.out("Not installed: %s%s." % (
            ", ".join(d["missing"]),
            "; nothing measured" if "files" not in d else
            "; their columns show -"))
        rep.out()
    if "failed" in d:
        rep.out("Writing the files failed: %s; nothing measured." %
                d["failed"])
        rep.out()
    if "files" not in d:
        for tool in ("verilator", "iverilog"):
            for size in d["sizes"]:
                targets.append(("downstream: %s at %d operations" % (
                    tool, size), None))
        return
    rep.out("The structural design's export, and the same Verilog after "
            "`yosys -q -p '%s'`, given to `verilator --lint-only -Wall "
            "-Wno-DECLFILENAME -Wno-UNUSED --top-module Top` and to "
            "`iverilog -g2012 -o /dev/null`. Wall times of whole processes, "
            "the median of %d runs (one for a run over %.0f s); every "
            "series runs in a process of its own, all in parallel." % (
                YOSYS_SCRIPT.format(src="F", dst="G"), DOWNSTREAM_RUNS,
                LONG_RUN))
    rep.out()
    rep.out("| operations | export | Yosys form | yosys run | verilator "
            "export | verilator Yosys form | ratio | iverilog export | "
            "iverilog Yosys form | ratio |")
    rep.out("|" + "---|" * 10)
    times = d["times"]
    for size in d["sizes"]:
        f = d["files"][size]
        cells = ["%d" % f["ops"], "%.1f MB" % (f["export_bytes"] / 1e6),
                 "%.1f MB" % (f["yosys_bytes"] / 1e6),
                 "%.1f s" % f["yosys_wall"]]
        for tool in ("verilator", "iverilog"):
            e, y = times.get((size, tool, "export")), \
                times.get((size, tool, "yosys"))
            cells += [cell(e), cell(y)]
            if e is None or y is None:
                cells.append("-")
                targets.append(("downstream: %s at %d operations" % (
                    tool, f["ops"]), None))
                continue
            ok = e["code"] == 0 and y["code"] == 0
            v = e["wall"] / y["wall"]
            cells.append("%.2f" % v)
            targets.append((
                "downstream: %s on the export at %d operations %.2fx %s on "
                "the Yosys form (target <= %.1fx)%s" % (
                    tool, f["ops"], v, tool, DOWNSTREAM_RATIO,
                    "" if ok else "; a run failed"),
                ok and v <= DOWNSTREAM_RATIO))
            for form, t in (("export", e), ("yosys", y)):
                rep.row("export", "downstream", f["ops"], form, tool,
                        t["wall"])
        rep.row("export", "downstream", f["ops"], "yosys", "yosys",
                f["yosys_wall"])
        rep.out("| " + " | ".join(cells) + " |")
    rep.out()
    for key, t in sorted(times.items()):
        if t["code"] != 0 and t["err"]:
            rep.out("- %s on the %s form at %d operations: %s" % (
                key[1], key[2], key[0], t["err"].splitlines()[0]))
    rep.out()


def report(rep, res):
    rep.out("## Export to Verilog")
    rep.out()
    targets = []
    report_design(rep, "structural",
                  "ostrel-translate --export-verilog on a structural design "
                  "(leaf classes with arithmetic and a register, one "
                  "top-level container placing them), against ostrel-opt's "
                  "parse+verify of the same file", "requested",
                  res["structural"], targets)
    if res.get("calls"):
        report_design(rep, "calls",
                      "The same on many calls: one class whose body chains "
                      "N calls of four methods of two blocks each (a "
                      "comparison and a conditional branch to an addition "
                      "or a subtraction), from its input to its output, "
                      "placed by a top-level container", "calls",
                      res["calls"], targets)
    if "downstream" in res:
        report_downstream(rep, res["downstream"], targets)
    else:
        rep.out("Downstream tools: not run (--export-no-downstream).")
        rep.out()
    rep.out("Targets:")
    rep.out()
    for text, met in targets:
        rep.out("- %s: %s" % (state(met), text))
    rep.out()
