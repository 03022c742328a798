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

Besides the times, each command runs once single-threaded under callgrind
for its instruction count, which does not move with the machine's load or
its caches: the targets are judged on the counts, the times are shown
beside them.

What the figures answer: ten times the size should cost each tool at most
eleven times the work, and the export no more than parse+verify."""

import concurrent.futures
import json
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

from common import HERE, log
from measure import (FN_PARSE, FN_PRINT, FN_STATE, TOTAL, callgrind,
                     timing_flags)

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
# The counted functions (prefixes of callgrind's demangled names): the
# parse with verification, the driver's printing of the result, and the
# export, which ostrel-translate calls once the file is parsed and verified.
FN_EXPORT = "vantric::ostrel::exportVerilog("
COUNTED_FUNCTIONS = (FN_PARSE, FN_STATE, FN_PRINT, FN_EXPORT)
# Seconds after which a callgrind run is given up.
COUNTS_TIMEOUT = 600


def commands(ostrel, translate, path, threads=False, timed=True):
    """The four commands on `path`, with the driver's timing report if
    `timed` (callgrind's runs go without: it adds work of its own, and the
    helper makes them single-threaded)."""
    flags = timing_flags(threads) if timed else []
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


def stopped(r):
    """Whether a timed run was stopped, or not run: such a tool is not
    counted at that size or a larger one."""
    return r["status"] in ("timeout", "memory", "signal", "skipped")


def own_counts(raw):
    """The instruction counts of one file from its callgrind runs `raw`
    (parse_annotate's counts by command, None where a run gave up):
    parse+verify is the inclusive count of the parse (with its
    verification) in the parse+verify run. A pass's count is its run's
    total less the parse+verify run's, both less the driver's printing of
    the result (a routed design prints longer): the pass, the pass
    manager's verification after a pass that changed the design, and what
    the pass leaves to destroy. The export's is the inclusive count of the
    export itself, which ostrel-translate calls on the parsed and verified
    module: the two drivers differ in more than the tool (ostrel-opt prints
    the result and scans the file for expected-diagnostic comments), so a
    difference of their totals would not be the export's."""
    def inclusive(counts, fn):
        have = counts.get(fn) if counts else None
        return have.get("Ir") if have else None

    def rest(counts):
        """A run's total less its printing."""
        if not counts or TOTAL not in counts:
            return None
        return counts[TOTAL]["Ir"] - sum(inclusive(counts, fn) or 0
                                         for fn in (FN_STATE, FN_PRINT))

    res = {}
    pv = raw.get("parse+verify")
    for tool in raw:
        counts = raw[tool]
        if counts is None:
            res[tool] = None
        elif tool == "parse+verify":
            res[tool] = inclusive(counts, FN_PARSE)
        elif tool == "export":
            res[tool] = inclusive(counts, FN_EXPORT)
        else:
            base, own = rest(pv), rest(counts)
            res[tool] = own - base if base is not None and own is not None \
                else None
    return res


def measure_counts(ostrel, translate, work, shapes, sizes, timed, files,
                   jobs, timeout):
    """Instruction counts of the four commands on every shape of `shapes`
    at its two `sizes`, `jobs` callgrind runs at a time: by (shape, size),
    {"ops": ..., command: {"status": ok | gave up | not run, "count"}}. A
    tool that the timed runs stopped at a size (`timed`) is not counted at
    that size or a larger one; `files` holds the designs already written,
    by (shape, size)."""
    options = {s[0]: (s[1], s[2]) for s in SHAPES}
    todo, res = [], {}
    for shape in shapes:
        gen_shape, option = options[shape]
        for size in sizes[shape]:
            if (shape, size) not in files:
                files[(shape, size)] = generate(gen_shape, option, size, work)
            path, ops = files[(shape, size)]
            res[(shape, size)] = {"ops": ops}
            cmds = commands(ostrel, translate, path, timed=False)
            for tool in ("parse+verify",) + CONSUMERS:
                if tool != "parse+verify" and any(
                        stopped(figs[tool]) for (sh, sz), figs in timed.items()
                        if sh == shape and sz <= size):
                    res[(shape, size)][tool] = {"status": "not run",
                                                "count": None}
                    continue
                out = os.path.join(work, f"netlist-{shape}-{size}-{tool}"
                                         ".callgrind")
                todo.append(((shape, size, tool), cmds[tool], out, ops))
    # Largest first, so that the long runs start at once.
    todo.sort(key=lambda j: -j[3])
    log(f"  netlist counts: {len(todo)} callgrind runs, {jobs} at a time")
    start = time.time()
    raw = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(callgrind, cmd, out, timeout,
                               functions=COUNTED_FUNCTIONS,
                               codes=(0, 1) if key[2] == "check" else (0,)):
                   key for key, cmd, out, _ in todo}
        for fut in concurrent.futures.as_completed(futures):
            raw[futures[fut]] = fut.result()
    log(f"  netlist counts: done in {time.time() - start:.0f} s")
    for (shape, size), figs in res.items():
        mine = {tool: counts for (sh, sz, tool), counts in raw.items()
                if (sh, sz) == (shape, size)}
        for tool, count in own_counts(mine).items():
            status = "gave up" if mine[tool] is None else \
                "ok" if count is not None else "no count"
            figs[tool] = {"status": status, "count": count}
    return res


def measure(ostrel, translate, work, runs, threads, sizes, shapes,
            long_parent, timeout, memory, counts_sizes=None, jobs=1,
            counts_timeout=COUNTS_TIMEOUT):
    """The figures of every shape of `shapes` at its two `sizes`, and the
    route and export of one parent path of `long_parent` steps (none if
    0): {(shape, size): {command: figures}} and {"long": ...}; then, unless
    `counts_sizes` is None, the instruction counts at those sizes (by
    shape), after every timed run."""
    err_path = os.path.join(work, "netlist.stderr")
    res = {"sizes": sizes, "shapes": shapes, "timeout": timeout,
           "memory": memory, "runs": runs, "threads": threads,
           "figures": {}, "long": None, "long_size": long_parent,
           "counts": None, "counts_sizes": counts_sizes,
           "counts_timeout": counts_timeout}
    options = {s[0]: (s[1], s[2]) for s in SHAPES}
    files = {}
    for shape in shapes:
        gen_shape, option = options[shape]
        failed = set()
        for size in sizes[shape]:
            path, ops = generate(gen_shape, option, size, work)
            files[(shape, size)] = (path, ops)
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
    if counts_sizes is not None:
        res["counts"] = measure_counts(ostrel, translate, work, shapes,
                                       counts_sizes, res["figures"], files,
                                       jobs, counts_timeout)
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


def fmt_count(count):
    """An instruction count in millions, with three figures or more."""
    m = count / 1e6
    return f"{m:.0f}" if abs(m) >= 100 else f"{m:.1f}" if abs(m) >= 10 \
        else f"{m:.2f}"


def has_count(c):
    return c is not None and c.get("count") is not None and c["count"] > 0


def count_outcome(c):
    """A count in the table: millions of instructions, or why there is
    none."""
    if c is None:
        return "n/a"
    if c["count"] is not None:
        return fmt_count(c["count"])
    return {"gave up": "gave up", "not run": "not run",
            "no count": "not found"}.get(c["status"], c["status"])


def count_growth(small, large, factor):
    """(text, met) for a count's growth from the small size to the large
    one; a tool without a count at either size misses the target."""
    if not has_count(small) or large is None or large["count"] is None:
        return "n/a", False
    g = large["count"] / small["count"]
    return f"x{g:.2f}", g <= GROWTH_SLACK * factor


def mark(met):
    return "met" if met else "missed"


def state(met):
    return {True: "met", False: "NOT met", None: "not measured"}[met]


def report(rep, res):
    if not res:
        return
    sizes, shapes = res["sizes"], res["shapes"]
    figs = res["figures"]
    counts, counts_sizes = res.get("counts"), res.get("counts_sizes")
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
            f"Growth: large over small; / parse+verify: the tool's figure "
            f"over parse+verify's at each size.")
    rep.out("")
    if counts is not None:
        same = all(tuple(counts_sizes[s]) == tuple(sizes[s]) for s in shapes)
        rep.out(f"Instructions (millions, `valgrind --tool=callgrind`, "
                f"single-threaded, one run each"
                + ("" if same else ", at the counted sizes of the first "
                   "table") +
                f"): parse+verify is the inclusive count of the parse with "
                f"its verification in `ostrel-opt F -o /dev/null`; check "
                f"and route are their run's total less that parse+verify "
                f"run's, both less the driver's printing of the result "
                f"(the pass, the verification after a pass that changed "
                f"the design, and what it leaves to destroy); export is "
                f"the inclusive count of the export in ostrel-translate, "
                f"after its parse and verification (the two drivers differ "
                f"in more than the tool: ostrel-opt prints and scans the "
                f"file for expected-diagnostic comments). The marks come "
                f"from the instructions, which do not move with the "
                f"machine's load: growth at most x"
                f"{GROWTH_SLACK * 10:.0f} for x10, the export at the large "
                f"size at most {TARGET_EXPORT:.0f}x parse+verify. A "
                f"callgrind run is given up after "
                f"{res['counts_timeout']:g} s, and a tool stopped in the "
                f"timed runs is not counted at that size or larger.")
    else:
        rep.out(f"No instruction counts: the marks come from the wall times "
                f"(growth at most x{GROWTH_SLACK * 10:.0f} for x10, after a "
                f"timeout at least the time the run had less a whole "
                f"parse+verify run; the export at the large size at most "
                f"{TARGET_EXPORT:.0f}x parse+verify).")
    rep.out("")
    show_counted = counts is not None and not same
    rep.out("| shape | size counts | small | large | ops small | ops large |"
            + (" counted small | counted large | ops | ops |"
               if show_counted else ""))
    rep.out("|---|---|---:|---:|---:|---:|" +
            ("---:|---:|---:|---:|" if show_counted else ""))
    for shape in shapes:
        small, large = sizes[shape]
        line = (f"| {shape}: {TITLES[shape]} | {whats[shape]} | {small} | "
                f"{large} | {figs[(shape, small)]['parse+verify']['ops']} | "
                f"{figs[(shape, large)]['parse+verify']['ops']} |")
        if show_counted:
            cs, cl = counts_sizes[shape]
            line += (f" {cs} | {cl} | {counts[(shape, cs)]['ops']} | "
                     f"{counts[(shape, cl)]['ops']} |")
        rep.out(line)
    rep.out("")
    if counts is not None:
        rep.out("| shape | tool | small (ms) | large (ms) | growth | "
                "/ parse+verify small | large | instr small (M) | "
                "instr large (M) | growth | <= x11 | / parse+verify small | "
                "large | <= 1x | peak small (MiB) | peak large (MiB) | "
                "peak / parse+verify |")
        rep.out("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|"
                "---:|---|---:|---:|---:|")
    else:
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
        if counts is not None:
            c_small, c_large = counts_sizes[shape]
            c_factor = c_large / c_small
            cpv_s = counts[(shape, c_small)]["parse+verify"]
            cpv_l = counts[(shape, c_large)]["parse+verify"]
        for tool in ("parse+verify",) + CONSUMERS:
            s, l = figs[(shape, small)][tool], figs[(shape, large)][tool]
            g_text, g_met = growth(s, l, tool, factor, pv_l)
            small_ratio, ratio, v, peak_ratio = "", "", None, ""
            if tool != "parse+verify":
                if has_figure(s, tool) and has_figure(pv_s, "parse+verify") \
                        and pv_s["seconds"] > 0:
                    small_ratio = f"{s['seconds'] / pv_s['seconds']:.2f}"
                if has_figure(l, tool) and has_figure(pv_l, "parse+verify") \
                        and pv_l["seconds"] > 0:
                    v = l["seconds"] / pv_l["seconds"]
                    ratio = f"{v:.2f}"
                if "peak" in l and "peak" in pv_l:
                    peak_ratio = f"{l['peak'] / pv_l['peak']:.2f}"
            peaks = [fmt_mib(r["peak"]) if "peak" in r else "n/a"
                     for r in (s, l)]
            wall_cells = (f"{outcome(s, tool, res)} | {outcome(l, tool, res)}"
                          f" | {g_text} |")
            # The judged figures: the counts where there are any, else the
            # wall times.
            j_text, j_met, j_ratio, j_limit = g_text, g_met, v, \
                GROWTH_SLACK * factor
            j_small, j_large = small, large
            if counts is not None:
                cs = counts[(shape, c_small)].get(tool)
                cl = counts[(shape, c_large)].get(tool)
                j_text, j_met = count_growth(cs, cl, c_factor)
                j_limit, j_small, j_large = GROWTH_SLACK * c_factor, \
                    c_small, c_large
                c_ratios = ["", ""]
                j_ratio = None
                if tool != "parse+verify":
                    for i, (c, cpv) in enumerate(((cs, cpv_s),
                                                  (cl, cpv_l))):
                        if c is not None and c["count"] is not None and \
                                has_count(cpv):
                            c_ratios[i] = f"{c['count'] / cpv['count']:.2f}"
                    if c_ratios[1]:
                        j_ratio = cl["count"] / cpv_l["count"]
            if tool != "parse+verify":
                what = " in instructions" if counts is not None else ""
                also = f"; wall time {g_text}" if counts is not None else ""
                targets.append((f"netlist {shape}: {tool} grows {j_text}"
                                f"{what} from {j_small} to {j_large} "
                                f"{whats[shape]} (target <= "
                                f"x{j_limit:.0f}{also})", j_met))
            r_met = None
            if tool == "export":
                r_met = j_ratio is not None and j_ratio <= TARGET_EXPORT
                if counts is not None:
                    got = (f"{j_ratio:.2f}x parse+verify in instructions"
                           if j_ratio is not None else
                           f"without a ratio of instructions (export "
                           f"{count_outcome(cl)}, parse+verify "
                           f"{count_outcome(cpv_l)})")
                    also = f"; wall time {ratio}x" if ratio else ""
                else:
                    got = (f"{v:.2f}x parse+verify" if v is not None else
                           f"against parse+verify: {outcome(l, tool, res)}")
                    also = ""
                targets.append((f"netlist {shape}: export at {j_large} "
                                f"{whats[shape]} {got} (target <= "
                                f"{TARGET_EXPORT:.0f}x{also})", r_met))
            g_mark = mark(j_met) if tool != "parse+verify" else ""
            r_mark = mark(r_met) if tool == "export" else ""
            if counts is not None:
                rep.out(f"| {shape} | {tool} | {wall_cells} {small_ratio} | "
                        f"{ratio} | {count_outcome(cs)} | "
                        f"{count_outcome(cl)} | {j_text} | {g_mark} | "
                        f"{c_ratios[0]} | {c_ratios[1]} | {r_mark} | "
                        f"{peaks[0]} | {peaks[1]} | {peak_ratio} |")
            else:
                rep.out(f"| {shape} | {tool} | {wall_cells} {g_mark} | "
                        f"{small_ratio} | {ratio} | {r_mark} | {peaks[0]} | "
                        f"{peaks[1]} | {peak_ratio} |")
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
            if has_figure(s, tool) and has_figure(l, tool) and \
                    s["seconds"] > 0:
                rep.row("netlist", shape, large, tool, "growth",
                        f"{l['seconds'] / s['seconds']:.4f}")
            for size, x in ((small, small_ratio), (large, ratio)):
                if x:
                    rep.row("netlist", shape, size, tool, "per_parse_verify",
                            x)
            if counts is not None:
                for size, c, x in ((c_small, cs, c_ratios[0]),
                                   (c_large, cl, c_ratios[1])):
                    rep.row("netlist", shape, size, tool, "count_status",
                            c["status"] if c else "n/a")
                    if c and c["count"] is not None:
                        rep.row("netlist", shape, size, tool,
                                "instructions", c["count"])
                    if x:
                        rep.row("netlist", shape, size, tool,
                                "instructions_per_parse_verify", x)
                if has_count(cs) and cl and cl["count"] is not None:
                    rep.row("netlist", shape, c_large, tool,
                            "instructions_growth",
                            f"{cl['count'] / cs['count']:.4f}")
            judged = "instructions" if counts is not None else "wall"
            if tool != "parse+verify":
                rep.row("netlist", shape, j_large, tool, "growth_met",
                        int(bool(j_met)))
                rep.row("netlist", shape, j_large, tool, "judged_on", judged)
            if tool == "export":
                rep.row("netlist", shape, j_large, tool, "export_ratio_met",
                        int(r_met))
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
