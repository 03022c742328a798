"""The reporting part of bench/run: the figures of each section as Markdown
tables and CSV rows, the targets met or not, and the files written
(results.md, results.csv, and the page of the latest figures in docs/)."""

import csv
import os
import subprocess

from common import (COUNT_PHASES, LSP_QUERIES, MEASURED, PASSES, PHASES,
                    ROOT, SHAPE_TITLES, SIDE_NAMES, SIDES)

# The targets: (many, wide) limits against the same-binary reference at the
# largest size.
TARGET_PVP = {"many": 1.15, "wide": 1.4}
TARGET_BC_READ = {"many": 1.2, "wide": 1.4}
TARGET_PEAK = {"many": 1.15, "wide": 1.3}
TARGET_THREADS = {"many": 2.0, "wide": 1.0}
# Wall time and instructions of single phases against the reference, at the
# largest size, on both shapes.
TARGET_WALL = {"parse+verify": 1.35, "print": 1.4, "bc-read": 1.4}
TARGET_INSTRUCTIONS = {"parse": 1.25, "bc-write": 1.1, "bc-read": 1.1}
# Instruction counts are linear when each phase's count grows no more than
# this much faster than the operation count.
LINEAR_SLACK = 1.05
# Many designs referencing one: parse+verify grows with the operations, with
# this allowance for the machine's noise.
SHARED_SLACK = 1.25
# The language server: opening a document, and each query, against
# parse+verify of the same file.
TARGET_LSP = 2.0


# -- formatting ----------------------------------------------------------


def ratio(a, b):
    return a / b if b else float("nan")


def ms(s):
    return f"{s * 1e3:.1f}"


def fmt_ratio(a, b):
    """a / b, or n/a when either is not positive (a difference of two
    noisy medians can be)."""
    return f"{a / b:.2f}" if a > 0 and b > 0 else "n/a"


class Report:
    def __init__(self):
        self.lines = []
        self.csv = []

    def out(self, text=""):
        self.lines.append(text)

    def row(self, *fields):
        self.csv.append([str(f) for f in fields])


def report_phases(rep, shape, sizes, res, inputs, exact_verify):
    small, large = sizes[0], sizes[-1]
    factor = large // small
    head = "| phase (ms) |"
    rule = "|---|"
    for size in sizes:
        head += f" ostrel {size} | ref | ratio | mlir-opt | ratio |"
        rule += "---:|" * 5
    if len(sizes) > 1:
        head += f" ostrel x{factor} | ref x{factor} | mlir-opt x{factor} |"
        rule += "---:|" * 3
    rep.out(head)
    rep.out(rule)
    for phase in PHASES:
        line = f"| {phase}{'*' if phase == 'verify' else ''} |"
        for size in sizes:
            m = res[(shape, size)]
            o, r, g = (m[s][phase] for s in SIDES)
            line += f" {ms(o)} | {ms(r)} | {fmt_ratio(o, r)} | {ms(g)} | " \
                    f"{fmt_ratio(o, g)} |"
            for side in SIDES:
                rep.row("phases", shape, size, side, phase + "_s",
                        f"{m[side][phase]:.6f}")
        if len(sizes) > 1:
            for side in SIDES:
                grew = fmt_ratio(res[(shape, large)][side][phase],
                                 res[(shape, small)][side][phase])
                line += f" {grew} |"
        rep.out(line)
    rep.out("")
    if exact_verify:
        rep.out("\\* verify: ostrel and ref from ostrel-verify-bench (one "
                "thread, in one process; see below), mlir-opt as parse+verify "
                "- parse (a difference of two medians: noisy).")
    else:
        rep.out("\\* verify: parse+verify - parse (a difference of two "
                "medians: noisy).")
    rep.out("")
    rep.out("| size | ops ostrel | ops ref | ports and accesses | "
            "printed bytes/op ostrel | ref | bytecode bytes/op ostrel | ref | "
            "peak MiB ostrel | ref | mlir-opt | peak bytes/op ostrel | ref | "
            "ratio | mlir-opt | ratio |")
    rep.out("|---:|" + "---:|" * 15)
    for size in sizes:
        m = res[(shape, size)]
        o, r, g = (m[s] for s in SIDES)
        st = inputs[(shape, size)].stats
        rep.out(f"| {size} | {o['ops']} | {r['ops']} | "
                f"{st['ports_and_accesses'] / st['ops']:.0%} | "
                f"{o['text-bytes'] / o['ops']:.1f} | "
                f"{r['text-bytes'] / r['ops']:.1f} | "
                f"{o['bc-bytes'] / o['ops']:.1f} | "
                f"{r['bc-bytes'] / r['ops']:.1f} | "
                f"{o['peak'] / 2**20:.0f} | {r['peak'] / 2**20:.0f} | "
                f"{g['peak'] / 2**20:.0f} | "
                f"{o['peak-per-op']:.0f} | {r['peak-per-op']:.0f} | "
                f"{ratio(o['peak-per-op'], r['peak-per-op']):.2f} | "
                f"{g['peak-per-op']:.0f} | "
                f"{ratio(o['peak-per-op'], g['peak-per-op']):.2f} |")
        for side in SIDES:
            for k in ("ops", "peak", "peak-per-op", "text-bytes", "bc-bytes"):
                rep.row("phases", shape, size, side, k, m[side][k])
    spread = max((res[(shape, size)][side][p + "-spread"], p, size, side)
                 for size in sizes for side in SIDES for p in MEASURED)
    rep.out("")
    rep.out(f"Largest run-to-run spread (max/min of a phase's runs): "
            f"{spread[0]:.2f} ({spread[1]}, {SIDE_NAMES[spread[3]]}, "
            f"{spread[2]} ops).")


def report_threads(rep, shape, sizes, res, runs):
    n = res[(shape, sizes[0])]["threads"]
    pin = res[(shape, sizes[0])].get("pinned")
    rep.out("")
    rep.out(f"Verification alone (ostrel-verify-bench: one parse, then "
            f"fresh copies verified with {n} threads and with one, "
            f"alternately; medians of {2 * runs}"
            + (f"; the {pin}-thread figures with the process pinned to "
               f"{pin} CPUs" if pin else "") + "):")
    rep.out("")
    cols = [n] if not pin else [pin, n]
    head = "".join(f" {side} {k} threads | speed-up |" for side in
                   ("ostrel",) for k in cols)
    head += " ref 1 thread |" + "".join(f" ref {k} threads | speed-up |"
                                        for k in cols)
    rep.out(f"| size | ostrel 1 thread (ms) |{head}")
    rep.out("|---:|---:|" + "---:|---:|" * len(cols) + "---:|" +
            "---:|---:|" * len(cols))

    def cells(m):
        out = ""
        if pin:
            out += f" {ms(m['pinned'])} | {m['pinned-speedup']:.2f} |"
        return out + f" {ms(m['threaded'])} | {m['speedup']:.2f} |"

    for size in sizes:
        m = res[(shape, size)]
        o, r = m["ostrel"], m["ref"]
        rep.out(f"| {size} | {ms(o['single'])} |{cells(o)} "
                f"{ms(r['single'])} |{cells(r)}")
        for side in ("ostrel", "ref"):
            for k in ("single", "threaded", "speedup", "pinned",
                      "pinned-speedup"):
                if k in m[side]:
                    rep.row("threads", shape, size, side, k,
                            f"{m[side][k]:.6f}")


def millions(count):
    return "n/a" if count is None else f"{count / 1e6:.1f}"


def growth(res, shape, sizes, phase, side="ostrel"):
    """How much faster than the operations a phase's count grows from the
    first size to the last (1.0 is linear)."""
    a, b = res[(shape, sizes[0], side)], res[(shape, sizes[-1], side)]
    if a[phase] is None or b[phase] is None:
        return None
    return ratio(b[phase], a[phase]) / ratio(b["ops"], a["ops"])


def report_counts(rep, shape, sizes, res):
    large = sizes[-1]
    rep.out("")
    rep.out("Instruction counts (callgrind, millions; single-threaded; "
            "growth: of the count over that of the operations, 1.000 is "
            "linear):")
    rep.out("")
    head, rule = "| phase |", "|---|"
    for side in ("ostrel", "ref"):
        head += "".join(f" {side} {size} |" for size in sizes)
        rule += "---:|" * len(sizes)
        if len(sizes) > 1:
            head += " growth |"
            rule += "---:|"
    rep.out(head + " ratio |")
    rep.out(rule + "---:|")
    for phase in COUNT_PHASES:
        line = f"| {phase} |"
        for side in ("ostrel", "ref"):
            line += "".join(
                f" {millions(res[(shape, size, side)][phase])} |"
                for size in sizes)
            if len(sizes) > 1:
                g = growth(res, shape, sizes, phase, side)
                line += " n/a |" if g is None else f" {g:.3f} |"
        o, r = res[(shape, large, "ostrel")][phase], \
            res[(shape, large, "ref")][phase]
        line += " n/a |" if o is None or r is None else \
            f" {ratio(o, r):.2f} |"
        rep.out(line)
    for (sh, size, side), m in res.items():
        if sh == shape:
            for phase in COUNT_PHASES:
                rep.row("counts", shape, size, side, phase, m[phase])


def per_op(count, ops):
    return "n/a" if count is None else f"{count / ops:.2f}"


def report_costs(rep, shape, sizes, counts, phases, perf):
    """Each phase's instructions, cache misses and wall time side by side,
    at the largest size of the counts that the phases section timed too: a
    wall-time ratio above the instruction ratio is time spent waiting on
    memory, which the misses show."""
    timed = [size for size in sizes if (shape, size) in phases]
    size = timed[-1] if timed else sizes[-1]
    c_o, c_r = counts[(shape, size, "ostrel")], counts[(shape, size, "ref")]
    wall = phases.get((shape, size))
    cache = "cache" in c_o
    rep.out("")
    rep.out(f"Instructions, cache misses and wall time at {size} operations "
            f"(instructions from the counts above; wall: the phases' "
            f"medians{'' if wall else ', not timed at this size'}; wall / "
            f"instr: the wall-time ratio over the instruction ratio, above "
            f"1 where ostrel waits on memory more than the reference"
            + ("; misses per operation from callgrind's cache simulation, "
               "D1: first-level data, LL: last level" if cache else "") +
            "):")
    rep.out("")
    head = ("| phase | instr ratio | wall ostrel (ms) | wall ref | "
            "wall ratio | wall / instr |")
    rule = "|---|" + "---:|" * 5
    if cache:
        head += (" D1 misses/op ostrel | ref | ratio | LL misses/op ostrel | "
                 "ref | ratio |")
        rule += "---:|" * 6
    rep.out(head)
    rep.out(rule)
    for phase in COUNT_PHASES:
        io, ir = c_o[phase], c_r[phase]
        instr = ratio(io, ir) if io and ir else None
        line = f"| {phase} | {'n/a' if instr is None else f'{instr:.2f}'} |"
        if wall:
            wo, wr = wall["ostrel"][phase], wall["ref"][phase]
            wr_ratio = ratio(wo, wr) if wo > 0 and wr > 0 else None
            line += f" {ms(wo)} | {ms(wr)} | {fmt_ratio(wo, wr)} |"
            line += " n/a |" if wr_ratio is None or instr is None else \
                f" {wr_ratio / instr:.2f} |"
            rep.row("costs", shape, size, "ostrel", phase + "_wall_per_instr",
                    "" if wr_ratio is None or instr is None else
                    f"{wr_ratio / instr:.4f}")
        else:
            line += " n/a | n/a | n/a | n/a |"
        if cache:
            for level in ("D1", "LL"):
                mo = c_o["cache"][level][phase]
                mr = c_r["cache"][level][phase]
                line += f" {per_op(mo, c_o['ops'])} | " \
                        f"{per_op(mr, c_r['ops'])} | " + \
                        ("n/a" if mo is None or mr is None else
                         fmt_ratio(mo / c_o["ops"], mr / c_r["ops"])) + " |"
                for side, m in (("ostrel", mo), ("ref", mr)):
                    rep.row("costs", shape, size, side,
                            f"{phase}_{level}_misses", m)
        rep.out(line)
    runs = [(run, perf.get((shape, size, "ostrel", run)),
             perf.get((shape, size, "ref", run)))
            for run in ("text", "bytecode", "read", "canon")]
    runs = [r for r in runs if r[1] and r[2]]
    if not runs:
        return
    rep.out("")
    rep.out("Hardware counters of whole runs (perf stat, user space, "
            "medians; per operation):")
    rep.out("")
    rep.out("| run | instructions/op ostrel | ref | ratio | cycles/op ostrel "
            "| ref | ratio | cache misses/op ostrel | ref | ratio |")
    rep.out("|---|" + "---:|" * 9)
    for run, o, r in runs:
        line = f"| {run} |"
        for event in ("instructions", "cycles", "cache-misses"):
            po, pr = o[event] / c_o["ops"], r[event] / c_r["ops"]
            line += f" {po:.1f} | {pr:.1f} | {fmt_ratio(po, pr)} |"
            rep.row("perf", shape, size, "ostrel", f"{run}_{event}", o[event])
            rep.row("perf", shape, size, "ref", f"{run}_{event}", r[event])
        rep.out(line)


def report_shared(rep, designs, ports, res):
    rep.out("")
    rep.out(f"## shared: K designs each referencing one design of "
            f"{ports} ports")
    rep.out("")
    rep.out("| designs K | ops | parse (ms) | verify (ms) | parse+verify "
            "(ms) | parse+verify per design (us) |")
    rep.out("|---:|---:|---:|---:|---:|---:|")
    for k in designs:
        m = res[k]
        rep.out(f"| {k} | {m['ops']} | {ms(m['parse'])} | {ms(m['verify'])} "
                f"| {ms(m['parse+verify'])} | "
                f"{m['parse+verify'] / k * 1e6:.0f} |")
        for key in ("ops", "parse", "verify", "parse+verify"):
            rep.row("shared", "shared", k, "ostrel", key, m[key])
    if len(designs) > 1:
        a, b = res[designs[0]], res[designs[-1]]
        rep.out("")
        rep.out(f"x{designs[-1] // designs[0]} designs: operations "
                f"x{ratio(b['ops'], a['ops']):.2f}, parse+verify "
                f"x{ratio(b['parse+verify'], a['parse+verify']):.2f}, "
                f"verify x{ratio(b['verify'], a['verify']):.2f}.")



def report_chain(rep, designs, res):
    """The designs-referencing-each-other section, with its x10 figure."""
    if not res:
        return
    rep.out("")
    rep.out("## chain: K designs each referencing the design before it")
    rep.out("")
    rep.out("| designs K | referencing (ms) | independent (ms) | "
            "referencing / independent | func.call chain, mlir-opt (ms) |")
    rep.out("|---:|---:|---:|---:|---:|")
    for k in designs:
        c, i = res[("chain", k)], res[("independent", k)]
        f = res[("calls", k)]
        rep.out(f"| {k} | {ms(c['parse+verify'])} | {ms(i['parse+verify'])} "
                f"| {fmt_ratio(c['parse+verify'], i['parse+verify'])} | "
                f"{ms(f['parse+verify'])} |")
        for kind in ("chain", "independent", "calls"):
            rep.row("chain", kind, k, "ostrel" if kind != "calls" else "mlir",
                    "parse+verify", res[(kind, k)]["parse+verify"])
    if len(designs) > 1:
        a, b = res[("chain", designs[0])], res[("chain", designs[-1])]
        rep.out("")
        rep.out(f"x{designs[-1] // designs[0]} referencing designs: "
                f"parse+verify "
                f"x{ratio(b['parse+verify'], a['parse+verify']):.2f}.")


def report_passes(rep, shape, size, res, exact_verify):
    rep.out("")
    rep.out(f"### passes on {size} operations ({res['ops']} generated)")
    rep.out("")
    verify = res["verify"]
    how = "single-threaded, in one process" if exact_verify else \
        "parse+verify - parse"
    rep.out(f"ostrel-opt: parse+verify {ms(res['parse+verify'])} ms; verify "
            f"{ms(verify)} ms ({how}). Each pass in a run of its own, its "
            f"findings printed:")
    rep.out("")
    rep.out("| pass | time (ms) | / parse+verify | / verify | findings |")
    rep.out("|---|---:|---:|---:|---:|")
    for label, _, _ in PASSES:
        t = res[label]
        rep.out(f"| {label} | {ms(t)} | {fmt_ratio(t, res['parse+verify'])}"
                f" | {fmt_ratio(t, verify)} | {res['findings'][label]} |")
        rep.row("passes", shape, size, "ostrel", label, t)
    for key in ("parse", "parse+verify", "verify"):
        rep.row("passes", shape, size, "ostrel", key, res[key])
    quiet = res["quiet"]
    if not quiet:
        return
    rep.out("")
    rep.out(f"In one process (ostrel-passes-bench), findings counted but not "
            f"printed: verify {ms(quiet['verify'])} ms (single-threaded), "
            f"ostrel-check {ms(quiet['ostrel-check'])} ms "
            f"({fmt_ratio(quiet['ostrel-check'], quiet['verify'])} of "
            f"verify), ostrel-remove-unused "
            f"{ms(quiet['ostrel-remove-unused'])} ms.")
    for key in ("verify", "ostrel-check", "ostrel-remove-unused"):
        rep.row("passes", shape, size, "quiet", key, quiet[key])
    met = quiet["ostrel-check"] <= quiet["verify"]
    rep.out("")
    rep.out(f"- {'met' if met else 'NOT met'}: ostrel-check costs at most "
            f"as much as verification.")



def report_lsp(rep, res, runs):
    rep.out("")
    rep.out("## lsp: the language server against parse+verify")
    rep.out("")
    rep.out(f"ostrel-lsp-bench, one thread, medians of {runs} alternating "
            "runs. A query's time is the mean over every name of the file "
            "(references: over the first 8 names of each spelling, whose "
            "answers are those of all its uses; completion: 2,000 names "
            "spread over the file; the outline: the whole file, once); "
            "max: the slowest single "
            "answer; ratio: against parse+verify of the file.")
    rep.out("")
    rep.out("| design | names | parse+verify (ms) | open (ms) | ratio | "
            + " | ".join(f"{q} mean / max (us) | ratio of max"
                         for q in LSP_QUERIES) + " |")
    rep.out("|---|---:|---:|---:|---:|" + "---:|---:|" * len(LSP_QUERIES))
    for tag, m in sorted(res.items()):
        pv = m["parse+verify"]
        cells = [tag, str(m["names"]), ms(pv), ms(m["open"]),
                 f"{ratio(m['open'], pv):.2f}"]
        for q in LSP_QUERIES:
            cells.append(f"{m[q] * 1e6:.1f} / {m[q + '-max'] * 1e6:.0f}")
            cells.append(f"{ratio(m[q + '-max'], pv):.4f}")
        rep.out("| " + " | ".join(cells) + " |")
        for key, value in m.items():
            rep.row("lsp", tag, "", "ostrel", key, value)


def lsp_targets(res):
    for tag, m in sorted(res.items()):
        pv = m["parse+verify"]
        worst = max([("open", m["open"])] +
                    [(q, m[q + "-max"]) for q in LSP_QUERIES],
                    key=lambda kv: kv[1])
        v = ratio(worst[1], pv)
        yield (f"lsp {tag}: opening and every "
               f"{', '.join(LSP_QUERIES)} answer within {TARGET_LSP}x "
               f"parse+verify (slowest: "
               f"{worst[0]}, {v:.2f}x)", v <= TARGET_LSP)


def targets(shapes, sizes, count_sizes, phases, threads, counts, shared,
            designs):
    """(text, met) pairs; met is None when the section did not run."""
    large = sizes[-1]
    for shape in shapes:
        if shape not in TARGET_PVP:
            continue
        m = phases.get((shape, large))
        if m:
            v = ratio(m["ostrel"]["parse+verify+print"],
                      m["ref"]["parse+verify+print"])
            yield (f"{shape}: parse+verify+print at {large} ops {v:.3f}x "
                   f"the reference (target <= {TARGET_PVP[shape]}x)",
                   v <= TARGET_PVP[shape])
            v = ratio(m["ostrel"]["bc-read"], m["ref"]["bc-read"])
            yield (f"{shape}: bytecode read {v:.3f}x (target <= "
                   f"{TARGET_BC_READ[shape]}x)", v <= TARGET_BC_READ[shape])
            v = ratio(m["ostrel"]["peak-per-op"], m["ref"]["peak-per-op"])
            yield (f"{shape}: peak memory per operation {v:.3f}x (target <= "
                   f"{TARGET_PEAK[shape]}x)", v <= TARGET_PEAK[shape])
            for phase, limit in TARGET_WALL.items():
                v = ratio(m["ostrel"][phase], m["ref"][phase])
                yield (f"{shape}: {phase} wall time {v:.3f}x (target <= "
                       f"{limit}x)", v <= limit)
        else:
            yield (f"{shape}: parse+verify+print, bytecode read and peak "
                   f"memory", None)
        t = threads.get((shape, large))
        if t:
            # The target is set for the pinned thread count where measured.
            key = "pinned-speedup" if "pinned-speedup" in t["ostrel"] else \
                "speedup"
            n = t["pinned"] if key == "pinned-speedup" else t["threads"]
            v = t["ostrel"][key]
            for limit in sorted({1.0, TARGET_THREADS[shape]}):
                yield (f"{shape}: verification on {n} threads {v:.3f}x as "
                       f"fast as on one (target >= {limit}x)", v >= limit)
        else:
            yield f"{shape}: threaded verification", None
        if len(count_sizes) > 1 and (shape, count_sizes[0], "ostrel") in \
                counts:
            small, big = count_sizes[0], count_sizes[-1]
            faster, missing = [], []
            for p in COUNT_PHASES:
                g = growth(counts, shape, count_sizes, p)
                gr = growth(counts, shape, count_sizes, p, "ref")
                if g is None:
                    missing.append(p)
                elif g > LINEAR_SLACK * max(1.0, gr or 1.0):
                    faster.append(f"{p} {g:.3f}x, the reference's "
                                  f"{gr:.3f}x" if gr else f"{p} {g:.3f}x")
            text = (f"{shape}: instruction counts linear from {small} to "
                    f"{big} ops (every phase's count growing at most "
                    f"{LINEAR_SLACK}x as fast as the operations, or as the "
                    f"reference's same phase")
            text += f"; faster: {'; '.join(faster)})" if faster else ")"
            if missing:
                text += f"; not counted: {', '.join(missing)}"
            yield text, not faster and not missing
        else:
            yield f"{shape}: instruction counts linear", None
        big = count_sizes[-1]
        if (shape, big, "ostrel") in counts:
            for phase, limit in TARGET_INSTRUCTIONS.items():
                o = counts[(shape, big, "ostrel")][phase]
                r = counts[(shape, big, "ref")][phase]
                if o is None or r is None:
                    yield f"{shape}: {phase} instructions", None
                    continue
                v = ratio(o, r)
                yield (f"{shape}: {phase} instructions at {big} ops {v:.3f}x "
                       f"(target <= {limit}x)", v <= limit)
    if shared and len(designs) > 1:
        a, b = shared[designs[0]], shared[designs[-1]]
        v = ratio(b["parse+verify"], a["parse+verify"]) / \
            ratio(b["ops"], a["ops"])
        yield (f"shared: parse+verify from {designs[0]} to {designs[-1]} "
               f"referencing designs grows {v:.2f}x the operations' growth "
               f"(target <= {SHARED_SLACK}: linear)", v <= SHARED_SLACK)


# -- the report ----------------------------------------------------------


def commit_id():
    """The short id of the checked-out commit, or "?" outside a clone."""
    return subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                          capture_output=True, text=True).stdout.strip() or "?"


def compose(run, shapes, sizes, count_sizes, inputs, phases, threads, counts,
            shared, designs, shared_ports, passes, lsp, perf=None):
    """The report of one run: its header line (`run` holds when, commit,
    features, runs, threads, load and the sections' times), a part per
    shape, the shared and language server parts, and the targets."""
    rep = Report()
    rep.out(f"{run['when']}, commit {run['commit']}; features "
            f"{','.join(run['features'])}; median of {run['runs']} "
            f"alternating runs; phases "
            f"{'with threads' if run['threads'] else 'single-threaded'}; "
            f"load average {run['load_before']:.1f} at the start, "
            f"{run['load_after']:.1f} at the end, on {run['cores']} cores; "
            f"{run['seconds']:.0f} s ("
            f"{', '.join(f'{k} {v:.0f} s' for k, v in run['took'].items())}).")
    rep.out("")
    rep.out("ratio: ostrel against the column before it. ref: ostrel-opt "
            "on the func/arith reference (same binary: the targets' base); "
            "mlir-opt: mlir-opt-22 on the same reference.")
    for shape in shapes:
        rep.out("")
        rep.out(f"## {shape}: {SHAPE_TITLES[shape]}")
        if phases:
            rep.out("")
            report_phases(rep, shape, sizes, phases, inputs, bool(threads))
        if threads:
            report_threads(rep, shape, sizes, threads, run["runs"])
        if counts:
            report_counts(rep, shape, count_sizes, counts)
            report_costs(rep, shape, count_sizes, counts, phases, perf or {})
        if shape in passes:
            report_passes(rep, shape, sizes[-1], passes[shape],
                          bool(threads))
    if shared:
        report_shared(rep, designs, shared_ports, shared)
    if lsp:
        report_lsp(rep, lsp, run["runs"])
    rep.out("")
    rep.out("## Targets")
    rep.out("")
    for text, met in targets(shapes, sizes, count_sizes, phases, threads,
                             counts, shared, designs):
        state = {True: "met", False: "NOT met", None: "not measured"}[met]
        rep.out(f"- {state}: {text}")
    for text, met in lsp_targets(lsp):
        rep.out(f"- {'met' if met else 'NOT met'}: {text}")
    return rep


PERFORMANCE_INTRO = """\
# Performance

The latest figures of `bench/run`, which writes this page (do not edit it
by hand: run the benchmark again). [bench/README.md](../bench/README.md)
says what is measured, how to run it and how to read the tables; ostrel is
compared with the same `ostrel-opt` binary on a `func`/`arith` reference
of the same size (`ref`), and with `mlir-opt-22` on that reference.
"""


def performance_page(text, commit, plots):
    """docs/Performance.md: the report `text` of the run on `commit` under a
    short introduction, with the plots (paths relative to docs/)."""
    lines = [PERFORMANCE_INTRO, f"Measured on commit {commit}:", ""]
    for shape, path in plots:
        lines.append(f"![{shape}: time per operation against size]({path})")
        lines.append("")
    lines.append(text)
    return "\n".join(lines).rstrip("\n") + "\n"


def write_outputs(rep, out_dir, svgs, docs_page, commit):
    """Writes results.md, results.csv and the plots (`svgs`: name ->
    SVG text) to `out_dir`, and the page of the latest figures to
    `docs_page` unless it is None; returns the names written to
    `out_dir`."""
    text = "\n".join(rep.lines)
    with open(os.path.join(out_dir, "results.md"), "w") as f:
        f.write(text + "\n")
    with open(os.path.join(out_dir, "results.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["section", "shape", "size", "side", "metric", "value"])
        w.writerows(rep.csv)
    written = ["results.md", "results.csv"]
    for name, svg in svgs.items():
        with open(os.path.join(out_dir, name), "w") as f:
            f.write(svg)
        written.append(name)
    if docs_page:
        docs_dir = os.path.dirname(os.path.abspath(docs_page))
        plots = [(name[len("scaling-"):-len(".svg")],
                  os.path.relpath(os.path.join(out_dir, name), docs_dir))
                 for name in svgs]
        with open(docs_page, "w") as f:
            f.write(performance_page(text, commit, plots))
    return written
