"""The netlist section of bench/run: the three tools that take a whole
design (ostrel-check, ostrel-route-paths, the Verilog export) on designs
shaped to stress them, each at two sizes ten times apart, against
parse+verify of the same file.

Each tool runs in a process of its own, after parsing; its time is the
driver's own timing report (the pass's entry for ostrel-opt, the
translation's less parse+verify for ostrel-translate) and its memory the
process's maximum resident set. Every run has a time limit and a memory
limit: a run that passes one is stopped and reported as such, as is a run
that ends on a signal (a crash), so that a slow or failing tool shows in
the report instead of stopping the benchmark.

What the figures answer: ten times the size should cost each tool at most
eleven times the time, and the export no more than parse+verify."""

import json
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

from common import HERE, log
from measure import timing_flags

# The rows: (name, gen_design.py shape, its size option, what the size
# counts, default sizes, sizes with --quick).
SHAPES = (
    ("wide", "wide-driven", "--ops", "operations", (33300, 333000),
     (3330, 33300)),
    ("linked", "linked", "--designs", "designs", (3000, 30000), (300, 3000)),
    ("child-path", "child-path", "--depth", "child steps", (1000, 10000),
     (100, 1000)),
    ("parent-path", "parent-path", "--depth", "parent steps", (1000, 10000),
     (100, 1000)),
    ("deep", "deep", "--depth", "classes", (1000, 10000), (100, 1000)),
    ("designs", "designs", "--designs", "designs", (1000, 10000),
     (100, 1000)),
)
SHAPE_NAMES = tuple(s[0] for s in SHAPES)
TITLES = {
    "wide": "one wide class of ports, every input driven (gen_design.py's "
            "wide-driven)",
    "linked": "designs each placing the class of the design before it, "
              "connected port to port",
    "child-path": "a chain of classes whose top-level container reaches "
                  "the deepest one through one path of child steps",
    "parent-path": "a chain of classes whose deepest one reaches the "
                   "top-level container through one path of parent steps",
    "deep": "a chain of classes connected port to port through instances "
            "only",
    "designs": "independent small designs",
}
# The long parent path: one run of the route and the export.
LONG_PARENT = 30000
LONG_PARENT_QUICK = 3000
CONSUMERS = ("check", "route", "export")
# A command whose first run takes longer than this is not repeated: its
# figure is steady enough, and the section stays within minutes.
ONCE_AFTER = 10.0
# Short commands (the small sizes take milliseconds) are repeated beyond
# the runs asked for, up to this many runs, until they have taken this many
# seconds, so that their medians hold still.
MAX_RUNS = 10
SHORT_TOTAL = 1.0
# Growth for ten times the size, and the export against parse+verify.
GROWTH_SLACK = 1.1
TARGET_EXPORT = 1.0
# Entries of the driver's timing report that are not the tool's work.
NOT_WORK = ("Parser", "Output", "Rest", "Total")


def commands(ostrel, translate, path, threads):
    flags = timing_flags(threads)
    out = ["-o", os.devnull]
    return {
        "parse+verify": [ostrel, path] + out + flags,
        "check": [ostrel, path, "--ostrel-check",
                  "--mlir-print-op-on-diagnostic=false"] + out + flags,
        "route": [ostrel, path, "--ostrel-route-paths"] + out + flags,
        "export": [translate, path, "--export-verilog"] + out + flags,
    }


def timing_entries(text):
    """The top-level entries of the driver's JSON timing report at the end
    of `text` (after any diagnostics), as {name: seconds}, or None."""
    if text.startswith("["):
        begin = 0
    else:
        begin = text.rfind("\n[\n") + 1
        if begin == 0:
            return None
    try:
        entries = json.loads(text[begin:text.rfind("]") + 1])
    except ValueError:
        return None
    return {e["name"]: e["wall"]["duration"] for e in entries
            if "name" in e and "wall" in e}


def run_limited(cmd, timeout, memory, err_path):
    """Runs `cmd` with its stderr in `err_path`, stopping it after
    `timeout` seconds or once its resident set passes `memory` bytes.
    Returns {"status": ok | exit | signal | timeout | memory, "code",
    "wall", "peak", "times"}; "times" holds the timing report's entries."""
    with open(err_path, "wb") as err:
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err)
    stopped = []
    done = threading.Event()
    page = os.sysconf("SC_PAGE_SIZE")

    def watch():
        statm = f"/proc/{proc.pid}/statm"
        while not done.wait(0.05):
            why = None
            if time.monotonic() - start > timeout:
                why = "timeout"
            else:
                try:
                    with open(statm) as f:
                        if int(f.read().split()[1]) * page > memory:
                            why = "memory"
                except (OSError, ValueError, IndexError):
                    pass
            if why:
                stopped.append(why)
                try:
                    proc.send_signal(signal.SIGKILL)
                except ProcessLookupError:
                    pass
                return

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    done.set()
    watcher.join()
    proc.returncode = os.waitstatus_to_exitcode(status)
    code = proc.returncode
    res = {"code": code, "wall": wall, "peak": usage.ru_maxrss * 1024,
           "times": None}
    if stopped:
        res["status"] = stopped[0]
        return res
    if code < 0:
        res["status"] = "signal"
        return res
    with open(err_path, "rb") as f:
        text = f.read().decode(errors="replace")
    res["times"] = timing_entries(text)
    res["status"] = "ok" if code == 0 else "exit"
    return res


def generate(shape, option, size, work):
    """Writes the design of `shape` at `size` with gen_design.py, in a
    process of its own (the peak memory of a tool started from here counts
    this process's size at the fork); returns its path and operations."""
    path = os.path.join(work, f"netlist-{shape}-{size}.mlir")
    stats = path + ".json"
    subprocess.run([sys.executable, os.path.join(HERE, "gen_design.py"),
                    "--shape", shape, option, str(size), "-o", path,
                    "--stats", stats], check=True, stderr=subprocess.DEVNULL)
    with open(stats) as f:
        return path, json.load(f)["ops"]


def work_time(consumer, times, pv):
    """The tool's own time from a run's timing report: the passes' entries
    for ostrel-opt, the translation's (which parses and verifies first)
    less the median parse+verify for the export."""
    if times is None:
        return None
    if consumer == "parse+verify":
        return times.get("Parser")
    if consumer == "export":
        total = sum(v for k, v in times.items() if k not in ("Rest", "Total"))
        return total - pv if pv is not None else None
    return sum(v for k, v in times.items() if k not in NOT_WORK)


def measure_file(path, ops, names, cmds, runs, timeout, memory, err_path):
    """Every command of `names` on one file, `runs` times alternately (a
    command that fails, or is slow, is not repeated; a short one is
    repeated more): by name, the median time, peak, process wall time and
    the status of its last run."""
    samples = {name: [] for name in names}

    def wanted(name):
        rs = samples[name]
        if not rs:
            return True
        if not has_figure(rs[-1], name) or rs[0]["wall"] > ONCE_AFTER:
            return False
        return len(rs) < runs or (len(rs) < MAX_RUNS and
                                  sum(r["wall"] for r in rs) < SHORT_TOTAL)

    log(f"  netlist {os.path.basename(path)}")
    while True:
        todo = [name for name in names if wanted(name)]
        if not todo:
            break
        for name in todo:
            samples[name].append(run_limited(cmds[name], timeout, memory,
                                             err_path))
    res = {}
    pv = None
    for name in names:
        rs = samples[name]
        last = rs[-1]
        r = {"ops": ops, "status": last["status"], "code": last["code"],
             "runs": len(rs), "wall": statistics.median(x["wall"] for x in rs),
             "peak": statistics.median(x["peak"] for x in rs)}
        finished = [x for x in rs if x["status"] in ("ok", "exit")]
        seconds = [work_time(name, x["times"], pv) for x in finished]
        seconds = [s for s in seconds if s is not None]
        r["seconds"] = statistics.median(seconds) if seconds else None
        if name == "parse+verify":
            pv = r["seconds"]
        res[name] = r
    return res


def measure(ostrel, translate, work, runs, threads, sizes, shapes,
            long_parent, timeout, memory):
    """The figures of every shape of `shapes` at its two `sizes`, and the
    route and export of one parent path of `long_parent` steps (none if
    0): {(shape, size): {command: figures}} and {"long": ...}."""
    err_path = os.path.join(work, "netlist.stderr")
    res = {"sizes": sizes, "shapes": shapes, "timeout": timeout,
           "memory": memory, "runs": runs, "threads": threads,
           "figures": {}, "long": None, "long_size": long_parent}
    options = {s[0]: (s[1], s[2]) for s in SHAPES}
    for shape in shapes:
        gen_shape, option = options[shape]
        failed = set()
        for size in sizes[shape]:
            path, ops = generate(gen_shape, option, size, work)
            cmds = commands(ostrel, translate, path, threads)
            # A tool that did not finish at the smaller size is not asked
            # to at the larger one.
            names = ["parse+verify"] + [c for c in CONSUMERS
                                        if c not in failed]
            figures = measure_file(path, ops, names, cmds, runs, timeout,
                                   memory, err_path)
            for c in CONSUMERS:
                if c in failed:
                    figures[c] = {"ops": ops, "status": "skipped"}
                elif figures[c]["status"] in ("timeout", "memory", "signal"):
                    failed.add(c)
            res["figures"][(shape, size)] = figures
    if long_parent:
        path, ops = generate("parent-path", "--depth", long_parent, work)
        cmds = commands(ostrel, translate, path, threads)
        res["long"] = measure_file(path, ops,
                                   ["parse+verify", "route", "export"],
                                   cmds, 1, timeout, memory, err_path)
    return res


# -- the report ------------------------------------------------------------


def fmt_ms(seconds):
    return f"{seconds * 1e3:.1f}"


def fmt_mib(peak):
    return f"{peak / 2**20:.0f}"


def has_figure(r, tool):
    """Whether a run did its work and timed it: the check may exit
    non-zero on findings; parse+verify, the route and the export must
    succeed."""
    if r.get("seconds") is None:
        return False
    if tool == "check":
        return r["status"] in ("ok", "exit")
    return r["status"] == "ok"


def outcome(r, tool, res):
    """A run's figure in the table: its time in ms, or why there is none."""
    status = r["status"]
    if status == "timeout":
        return f"timeout ({res['timeout']:g} s)"
    if status == "memory":
        return f"memory > {res['memory'] / 2**30:g} GiB"
    if status == "signal":
        try:
            name = signal.Signals(-r["code"]).name
        except ValueError:
            name = f"signal {-r['code']}"
        return f"crash ({name})"
    if status == "skipped":
        return "not run"
    if not has_figure(r, tool):
        return f"failed (exit {r['code']})"
    return fmt_ms(r["seconds"]) + ("" if status == "ok" else
                                   f" (exit {r['code']})")


def growth(small, large, tool, factor, pv_large):
    """(text, met) for a tool's growth from the small size to the large
    one. A tool that gives no figure at either size misses the target;
    after a timeout, the growth is at least the time the run had less the
    whole parse+verify run at the large size."""
    limit = GROWTH_SLACK * factor
    if not has_figure(small, tool):
        return "n/a", False
    if has_figure(large, tool):
        g = large["seconds"] / small["seconds"] if small["seconds"] > 0 \
            else float("inf")
        return f"x{g:.1f}", g <= limit
    if large["status"] == "timeout" and small["seconds"] > 0:
        before = pv_large["wall"] if tool != "parse+verify" and \
            has_figure(pv_large, "parse+verify") else 0.0
        if large["wall"] > before:
            return f"> x{(large['wall'] - before) / small['seconds']:.0f}", \
                False
    return "n/a", False


def mark(met):
    return "met" if met else "missed"


def state(met):
    return {True: "met", False: "NOT met", None: "not measured"}[met]


def report(rep, res):
    if not res:
        return
    sizes, shapes = res["sizes"], res["shapes"]
    figs = res["figures"]
    whats = {s[0]: s[3] for s in SHAPES}
    rep.out("")
    rep.out("## netlist: checks, routing and export of whole designs")
    rep.out("")
    rep.out(f"Each tool in a process of its own after parsing "
            f"({'with threads' if res['threads'] else 'single-threaded'}), "
            f"writing to /dev/null: check is `ostrel-opt --ostrel-check` "
            f"(findings printed; the designs are made to have none), route "
            f"`ostrel-opt --ostrel-route-paths`, export `ostrel-translate "
            f"--export-verilog`. Times (ms) come from the driver's timing "
            f"report (the pass; for the export the translation less "
            f"parse+verify), medians of {res['runs']} runs (one when a "
            f"run takes over {ONCE_AFTER:.0f} s; up to {MAX_RUNS} until "
            f"they take {SHORT_TOTAL:.0f} s when short). A run is stopped "
            f"after "
            f"{res['timeout']:g} s or at "
            f"{res['memory'] / 2**30:g} GiB resident, and a tool that "
            f"did not finish at the small size is not run at the large one. "
            f"Peaks are maximum resident sets of the whole processes. "
            f"Growth: large over small, target at most x"
            f"{GROWTH_SLACK * 10:.0f} for x10 (after a timeout, at least "
            f"the time the run had less a whole parse+verify run); "
            f"/ parse+verify: the tool's time "
            f"over parse+verify's at each size, target for the export at "
            f"the large size at most {TARGET_EXPORT:.0f}x.")
    rep.out("")
    rep.out("| shape | size counts | small | large | ops small | ops large |")
    rep.out("|---|---|---:|---:|---:|---:|")
    for shape in shapes:
        small, large = sizes[shape]
        rep.out(f"| {shape}: {TITLES[shape]} | {whats[shape]} | {small} | "
                f"{large} | {figs[(shape, small)]['parse+verify']['ops']} | "
                f"{figs[(shape, large)]['parse+verify']['ops']} |")
    rep.out("")
    rep.out("| shape | tool | small (ms) | large (ms) | growth | <= x11 | "
            "/ parse+verify small | large | <= 1x | peak small (MiB) | "
            "peak large (MiB) | peak / parse+verify |")
    rep.out("|---|---|---:|---:|---:|---|---:|---:|---|---:|---:|---:|")
    targets = []
    for shape in shapes:
        small, large = sizes[shape]
        factor = large / small
        pv_s = figs[(shape, small)]["parse+verify"]
        pv_l = figs[(shape, large)]["parse+verify"]
        for tool in ("parse+verify",) + CONSUMERS:
            s, l = figs[(shape, small)][tool], figs[(shape, large)][tool]
            g_text, g_met = growth(s, l, tool, factor, pv_l)
            g_mark, ratio, r_mark, peak_ratio = "", "", "", ""
            small_ratio = ""
            if tool != "parse+verify":
                if has_figure(s, tool) and has_figure(pv_s, "parse+verify") \
                        and pv_s["seconds"] > 0:
                    small_ratio = f"{s['seconds'] / pv_s['seconds']:.2f}"
                g_mark = mark(g_met)
                targets.append((f"netlist {shape}: {tool} grows {g_text} "
                                f"from {small} to {large} {whats[shape]} "
                                f"(target <= x{GROWTH_SLACK * factor:.0f})",
                                g_met))
                v = None
                if has_figure(l, tool) and has_figure(pv_l, "parse+verify") \
                        and pv_l["seconds"] > 0:
                    v = l["seconds"] / pv_l["seconds"]
                    ratio = f"{v:.2f}"
                if tool == "export":
                    r_met = v is not None and v <= TARGET_EXPORT
                    r_mark = mark(r_met)
                    targets.append((
                        f"netlist {shape}: export at {large} {whats[shape]} "
                        + (f"{v:.2f}x parse+verify" if v is not None else
                           f"against parse+verify: {outcome(l, tool, res)}")
                        + f" (target <= {TARGET_EXPORT:.0f}x)", r_met))
                if "peak" in l and "peak" in pv_l:
                    peak_ratio = f"{l['peak'] / pv_l['peak']:.2f}"
            peaks = [fmt_mib(r["peak"]) if "peak" in r else "n/a"
                     for r in (s, l)]
            rep.out(f"| {shape} | {tool} | {outcome(s, tool, res)} | "
                    f"{outcome(l, tool, res)} | {g_text} | {g_mark} | "
                    f"{small_ratio} | {ratio} | {r_mark} | {peaks[0]} | "
                    f"{peaks[1]} | "
                    f"{peak_ratio} |")
            for size, r in ((small, s), (large, l)):
                rep.row("netlist", shape, size, tool, "status", r["status"])
                rep.row("netlist", shape, size, tool, "ops", r["ops"])
                if has_figure(r, tool):
                    rep.row("netlist", shape, size, tool, "seconds",
                            f"{r['seconds']:.6f}")
                if "peak" in r:
                    rep.row("netlist", shape, size, tool, "peak", r["peak"])
                    rep.row("netlist", shape, size, tool, "process_wall_s",
                            f"{r['wall']:.6f}")
            if tool != "parse+verify":
                rep.row("netlist", shape, large, tool, "growth_met",
                        int(bool(g_met)))
            if tool == "export":
                rep.row("netlist", shape, large, tool, "export_ratio_met",
                        int(r_met))
            if has_figure(s, tool) and has_figure(l, tool) and \
                    s["seconds"] > 0:
                rep.row("netlist", shape, large, tool, "growth",
                        f"{l['seconds'] / s['seconds']:.4f}")
            for size, v in ((small, small_ratio), (large, ratio)):
                if v:
                    rep.row("netlist", shape, size, tool, "per_parse_verify",
                            v)
    long = res["long"]
    if long:
        n = res["long_size"]
        pv = long["parse+verify"]
        parts = []
        for tool in ("route", "export"):
            r = long[tool]
            ok = has_figure(r, tool)
            parts.append(f"{tool} {'succeeded' if ok else 'failed'}, "
                         f"{outcome(r, tool, res)}"
                         + (" ms" if ok else "")
                         + f", peak {fmt_mib(r['peak'])} MiB")
            targets.append((f"netlist parent-path: one path of {n} parent "
                            f"steps {'routes' if tool == 'route' else 'exports'}"
                            f" ({outcome(r, tool, res)}"
                            + (" ms" if ok else "") + ")", ok))
            rep.row("netlist", "parent-path-long", n, tool, "status",
                    r["status"])
            if ok:
                rep.row("netlist", "parent-path-long", n, tool, "seconds",
                        f"{r['seconds']:.6f}")
            rep.row("netlist", "parent-path-long", n, tool, "peak", r["peak"])
        pv_ok = has_figure(pv, "parse+verify")
        rep.out("")
        rep.out(f"One path of {n} parent steps ({pv['ops']} operations; "
                f"parse+verify {outcome(pv, 'parse+verify', res)}"
                + (" ms" if pv_ok else "")
                + f", peak {fmt_mib(pv['peak'])} MiB), one run each: "
                + "; ".join(parts) + ".")
    rep.out("")
    rep.out("Targets of the netlist section:")
    rep.out("")
    for text, met in targets:
        rep.out(f"- {state(met)}: {text}")
