"""The measuring part of bench/run: the tools, the generated inputs, and one
function per section that runs the tools and returns its figures (times in
seconds, memory in bytes, instruction counts)."""

import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

from common import (HERE, MEASURED, PASSES, ROOT, SIDES, log)
import gen_design  # noqa: E402 (found through common's path)


# -- tools ---------------------------------------------------------------


def find_tools(args):
    build = args.build_dir or os.environ.get("BUILD_DIR") or \
        os.path.join(ROOT, "build")
    ostrel = os.path.join(build, "bin", "ostrel-opt")
    vbench = os.path.join(build, "bin", "ostrel-verify-bench")
    if not os.path.exists(ostrel) or not os.path.exists(vbench):
        log(f"building {build} ...")
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "build.sh"),
                        build], check=True)
    if not os.path.exists(vbench):
        vbench = None
    mlir = args.mlir_opt or shutil.which("mlir-opt-22") or \
        "/usr/lib/llvm-22/bin/mlir-opt"
    if not os.path.exists(mlir) and not shutil.which(mlir):
        sys.exit(f"mlir-opt not found ({mlir}); run scripts/install-deps.sh")
    return build, ostrel, vbench, mlir


def run_tool(cmd):
    """Runs `cmd`; returns (phase times from --mlir-timing, peak RSS in
    bytes)."""
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    text = err.decode(errors="replace")
    if code != 0:
        sys.exit(f"failed ({code}): {' '.join(cmd)}\n{text[:4000]}")
    times = {}
    begin = text.find("[")
    if begin >= 0:
        for entry in json.loads(text[begin:text.rfind("]") + 1]):
            name = entry.get("name")
            if name and "wall" in entry:
                times[name] = times.get(name, 0.0) + \
                    entry["wall"]["duration"]
    return times, usage.ru_maxrss * 1024


def timing_flags(threads):
    flags = ["--mlir-timing", "--mlir-output-format=json"]
    if not threads:
        flags.append("--mlir-disable-threading")
    return flags


def baseline_peak(tool, work, threads):
    empty = os.path.join(work, "empty.mlir")
    with open(empty, "w") as f:
        f.write("module {}\n")
    cmd = [tool, empty, "-o", os.devnull]
    if not threads:
        cmd.append("--mlir-disable-threading")
    return statistics.median(run_tool(cmd)[1] for _ in range(3))


# -- inputs --------------------------------------------------------------


def probe_features(ostrel, work):
    """The feature groups whose operations the driver accepts, tried in
    order on small generated designs."""
    enabled = []
    for feat in gen_design.FEATURES:
        trial = enabled + [feat]
        try:
            feats = gen_design.parse_features(",".join(trial))
        except SystemExit:
            continue
        gen = gen_design.Generator(600, 1, feats)
        gen.generate()
        path = os.path.join(work, "probe.mlir")
        with open(path, "w") as f:
            f.write("\n".join(gen.em.design) + "\n")
        ok = subprocess.run([ostrel, path, "-o", os.devnull],
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode == 0
        if ok:
            enabled.append(feat)
        elif feat == "hierarchy":
            sys.exit("ostrel-opt rejects even a design of classes and "
                     "instances; is the build current?")
    return enabled


class Input:
    """A generated design and its reference, with the files each side's
    runs read and write."""

    def __init__(self, shape, size, seed, feats, work):
        self.tag = f"{shape}-{size}"
        self.src = {"ostrel": os.path.join(work, f"{self.tag}.design.mlir")}
        self.src["ref"] = self.src["mlir"] = \
            os.path.join(work, f"{self.tag}.reference.mlir")
        stats = os.path.join(work, f"{self.tag}.stats.json")
        # In a process of its own: the peak memory of a tool started from
        # here counts this process's size at the fork, which must stay small.
        subprocess.run([sys.executable, os.path.join(HERE, "gen_design.py"),
                        "--shape", shape, "--ops", str(size), "--seed",
                        str(seed), "--features", ",".join(feats), "-o",
                        self.src["ostrel"], "--reference", self.src["ref"],
                        "--stats", stats], check=True,
                       stderr=subprocess.DEVNULL)
        with open(stats) as f:
            self.stats = json.load(f)
        self.ops = {"ostrel": self.stats["ops"], "ref": self.stats["ref_ops"],
                    "mlir": self.stats["ref_ops"]}
        self.work = work

    def out(self, side, what):
        return os.path.join(self.work, f"{self.tag}.{side}.{what}")


# -- phases --------------------------------------------------------------


def phase_steps(tool, inp, side, threads, r):
    """The three runs of one side in one round, as steps filling `r`; the
    caller interleaves the steps of the sides."""
    flags = timing_flags(threads)
    src, text_out, bc = inp.src[side], inp.out(side, "printed.mlir"), \
        inp.out(side, "mlirbc")

    def text_run():
        t, peak = run_tool([tool, src, "-o", text_out] + flags)
        r["parse+verify"], r["print"], r["peak"] = t["Parser"], t["Output"], \
            peak
        r["text-bytes"] = os.path.getsize(text_out)

    def parse_and_write():
        # Parsing without the verifier, then writing bytecode.
        t, _ = run_tool([tool, src, "--emit-bytecode", "-o", bc,
                         "--mlir-very-unsafe-disable-verifier-on-parsing"] +
                        flags)
        r["parse"], r["bc-write"] = t["Parser"], t["Output"]
        r["bc-bytes"] = os.path.getsize(bc)

    def read_and_canonicalize():
        # Reading (and verifying) the bytecode, then canonicalising; the
        # output is bytecode, so no text is printed.
        t, _ = run_tool([tool, bc, "--canonicalize", "--emit-bytecode",
                         "-o", os.devnull] + flags)
        r["bc-read"], r["canonicalize"] = t["Parser"], \
            t.get("Canonicalizer", 0.0)

    return [text_run, parse_and_write, read_and_canonicalize]


def measure_phases(inp, tools, runs, threads, base):
    rounds = {side: [] for side in SIDES}
    for i in range(runs):
        log(f"  phases {inp.tag}: run {i + 1}/{runs}")
        rs = {side: {} for side in SIDES}
        steps = [phase_steps(tools[side], inp, side, threads, rs[side])
                 for side in SIDES]
        # Alternate the sides command by command, so that changes in the
        # machine's load touch all alike.
        for group in zip(*steps):
            for step in group:
                step()
        for side in SIDES:
            r = rs[side]
            r["verify"] = r["parse+verify"] - r["parse"]
            r["parse+verify+print"] = r["parse+verify"] + r["print"]
            rounds[side].append(r)
    res = {}
    for side, rs in rounds.items():
        m = {k: statistics.median(r[k] for r in rs) for k in rs[0]}
        for p in MEASURED:
            lo, hi = min(r[p] for r in rs), max(r[p] for r in rs)
            m[p + "-spread"] = hi / lo if lo else 1.0
        m["ops"] = inp.ops[side]
        m["peak-per-op"] = (m["peak"] - base[side]) / m["ops"]
        res[side] = m
    return res


# -- threads -------------------------------------------------------------


# Verification is also timed on this many threads (the pool pinned to as
# many CPUs with taskset), where the machine has more.
PINNED_THREADS = 6


def measure_threads(inp, vbench, runs):
    pin = (PINNED_THREADS if shutil.which("taskset") and
           (os.cpu_count() or 1) > PINNED_THREADS else None)
    samples = {side: {"single": [], "threaded": [], "pinned": []}
               for side in ("ostrel", "ref")}
    threads = 0
    for i in range(runs):
        log(f"  threads {inp.tag}: run {i + 1}/{runs}")
        for side in ("ostrel", "ref"):
            for pinned in ((False, True) if pin else (False,)):
                cmd = [vbench, inp.src[side], "--pairs", "2"]
                if pinned:
                    cmd = ["taskset", "-c", f"0-{pin - 1}"] + cmd
                out = subprocess.run(cmd, capture_output=True, text=True)
                if out.returncode != 0:
                    sys.exit(f"ostrel-verify-bench failed on "
                             f"{inp.src[side]}:\n{out.stderr[:4000]}")
                r = json.loads(out.stdout)
                if pinned:
                    samples[side]["pinned"] += r["threaded"]
                    continue
                threads = r["threads"]
                samples[side]["single"] += r["single"]
                samples[side]["threaded"] += r["threaded"]
    res = {"threads": threads, "pinned": pin}
    for side, s in samples.items():
        single = statistics.median(s["single"])
        threaded = statistics.median(s["threaded"])
        res[side] = {"single": single, "threaded": threaded,
                     "speedup": single / threaded if threaded else
                     float("nan")}
        if s["pinned"]:
            pinned = statistics.median(s["pinned"])
            res[side]["pinned"] = pinned
            res[side]["pinned-speedup"] = (single / pinned if pinned else
                                           float("nan"))
    return res


# -- instruction counts --------------------------------------------------

# The functions whose inclusive counts make up each phase (prefixes of
# callgrind's demangled names).
FN_PARSE = "mlir::parseSourceFileForTool("
FN_STATE = "mlir::AsmState::AsmState(mlir::Operation*"
FN_PRINT = "mlir::Operation::print(llvm::raw_ostream&, mlir::AsmState&)"
FN_BC_WRITE = "mlir::writeBytecodeToFile("
FN_CANON = "(anonymous namespace)::Canonicalizer::runOnOperation()"
FUNCTIONS = (FN_PARSE, FN_STATE, FN_PRINT, FN_BC_WRITE, FN_CANON)
# A count column of callgrind_annotate: "1,234 (12.3%)", or "." for none.
ANNOTATE_COLUMN = re.compile(r"\s*(?:([\d,]+) \(\s*[\d.]+%\)|\.)(?=\s)")
# Cache simulation: first-level data misses (reads and writes) and
# last-level misses (instruction fetches, data reads and writes).
CACHE_EVENTS = {"D1": ("D1mr", "D1mw"), "LL": ("ILmr", "DLmr", "DLmw")}


# callgrind_annotate's line of the whole run's counts.
TOTAL = "PROGRAM TOTALS"


def parse_annotate(text, functions=FUNCTIONS):
    """The inclusive counts of `functions` in callgrind_annotate's `text`,
    and the whole run's under TOTAL: by function, by event (Ir, and the
    cache simulation's when it ran), the largest of equal names."""
    events = ["Ir"]
    counts = {fn: {} for fn in functions}
    for line in text.splitlines():
        if line.startswith("Events shown:"):
            events = line.split(":", 1)[1].split()
            continue
        values, pos = [], 0
        while len(values) < len(events):
            m = ANNOTATE_COLUMN.match(line, pos)
            if not m:
                break
            values.append(int(m.group(1).replace(",", "")) if m.group(1)
                          else 0)
            pos = m.end()
        if len(values) != len(events):
            continue
        if line[pos:].strip() == TOTAL:
            counts[TOTAL] = dict(zip(events, values))
            continue
        if ":" not in line[pos:]:
            continue
        name = line[pos:].strip().split(":", 1)[1]
        for fn in functions:
            if name.startswith(fn):
                have = counts[fn]
                if values[0] >= have.get("Ir", -1):
                    counts[fn] = dict(zip(events, values))
    return counts


def callgrind(cmd, out, timeout, cache_sim=False, functions=FUNCTIONS,
              codes=(0,)):
    """Runs `cmd` under callgrind (with its cache simulation if
    `cache_sim`); returns parse_annotate's counts of `functions`, or None if
    the run exited with a code not in `codes` or took longer than `timeout`
    seconds."""
    try:
        proc = subprocess.run(["valgrind", "--tool=callgrind",
                               f"--cache-sim={'yes' if cache_sim else 'no'}",
                               f"--callgrind-out-file={out}"] + cmd +
                              ["--mlir-disable-threading"],
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout)
        failed = None if proc.returncode in codes else \
            f"exit code {proc.returncode}"
    except subprocess.TimeoutExpired:
        failed = f"over {timeout:g} s"
    if failed:
        log(f"  counts: gave up on {' '.join(cmd)}: {failed}")
        if os.path.exists(out):
            os.remove(out)
        return None
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes",
                           "--threshold=100", out], check=True,
                          capture_output=True, text=True).stdout
    os.remove(out)
    return parse_annotate(text, functions)


# -- hardware counters ---------------------------------------------------

PERF_EVENTS = ("instructions", "cycles", "cache-references", "cache-misses")


def perf_stat(cmd):
    """The hardware counts of `cmd` from `perf stat` (user space only), by
    event, or None when the kernel does not allow them."""
    if not shutil.which("perf"):
        return None
    out = subprocess.run(["perf", "stat", "-x", ",", "-e",
                          ",".join(e + ":u" for e in PERF_EVENTS), "--"] +
                         cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    counts = {}
    for line in out.stderr.splitlines():
        fields = line.split(",")
        if len(fields) > 2:
            event = fields[2].split(":")[0]
            if event in PERF_EVENTS and fields[0].isdigit():
                counts[event] = int(fields[0])
    if out.returncode != 0 or len(counts) != len(PERF_EVENTS):
        return None
    return counts


def perf_allowed():
    return perf_stat(["true"]) is not None


def measure_perf(inputs, ostrel, runs):
    """`perf stat` of the counts section's runs (not under valgrind), by
    (shape, size, side, run): the median of each event over `runs`."""
    res = {}
    for (shape, size), inp in inputs.items():
        for side in ("ostrel", "ref"):
            for run, cmd in count_jobs(inp, side, ostrel):
                samples = [perf_stat(cmd + ["--mlir-disable-threading"])
                           for _ in range(runs)]
                samples = [s for s in samples if s]
                if samples:
                    res[(shape, size, side, run)] = {
                        e: statistics.median(s[e] for s in samples)
                        for e in PERF_EVENTS}
    return res


def count_jobs(inp, side, tool):
    """The callgrind runs of one input and side: text in and out; parse
    without the verifier and write bytecode; read bytecode; read it and
    canonicalise (a run of its own, so that a slow pass loses no other
    figure)."""
    src, bc = inp.src[side], inp.out(side, "counts.mlirbc")
    to_bc = ["--emit-bytecode", "-o", os.devnull]
    return [
        ("text", [tool, src, "-o", os.devnull]),
        ("bytecode", [tool, src, "--mlir-very-unsafe-disable-verifier-on-"
                      "parsing"] + to_bc),
        ("read", [tool, bc] + to_bc),
        ("canon", [tool, bc, "--canonicalize"] + to_bc),
    ]


def measure_counts(inputs, ostrel, sizes, jobs, timeout, cache_sim=False):
    """Instruction counts of every phase, by (shape, size, side); a phase
    whose run gave up is None. With `cache_sim`, "cache" holds the misses of
    each phase, by level (D1, LL), the same way."""
    todo = []
    for (shape, size), inp in inputs.items():
        for side in ("ostrel", "ref"):
            # The bytecode the read run reads, written outside valgrind.
            subprocess.run([ostrel, inp.src[side], "--emit-bytecode", "-o",
                            inp.out(side, "counts.mlirbc"),
                            "--mlir-disable-threading"], check=True)
            for run, cmd in count_jobs(inp, side, ostrel):
                out = inp.out(side, f"{run}.callgrind")
                todo.append(((shape, size, side, run), cmd, out, size))
    # Largest first, so that the long jobs start at once.
    todo.sort(key=lambda j: -j[3])
    log(f"  counts: {len(todo)} callgrind runs, {jobs} at a time")
    raw = {}
    start = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(callgrind, cmd, out, timeout, cache_sim): key
                   for key, cmd, out, _ in todo}
        for fut in concurrent.futures.as_completed(futures):
            raw[futures[fut]] = fut.result()
    log(f"  counts: done in {time.time() - start:.0f} s")
    res = {}
    for (shape, size, side, run) in raw:
        if run != "text":
            continue
        text, bcw, rd, canon = (raw[(shape, size, side, r)] for r in
                                ("text", "bytecode", "read", "canon"))

        def phases_of(events):
            def get(counts, *fns):
                return sum(sum(counts[f].get(e, 0) for e in events)
                           for f in fns) if counts else None
            # The text run verifies twice (after parsing, and the printer
            # before printing), so verification is parse+verify less the
            # parse of the run without the verifier.
            pv, p = get(text, FN_PARSE), get(bcw, FN_PARSE)
            return {
                "parse+verify": pv,
                "parse": p,
                "verify": pv - p if pv is not None and p is not None
                else None,
                "print": get(text, FN_STATE, FN_PRINT),
                "canonicalize": get(canon, FN_CANON),
                "bc-write": get(bcw, FN_BC_WRITE),
                "bc-read": get(rd, FN_PARSE),
            }
        res[(shape, size, side)] = phases_of(("Ir",))
        res[(shape, size, side)]["ops"] = inputs[(shape, size)].ops[side]
        if cache_sim:
            res[(shape, size, side)]["cache"] = {
                level: phases_of(events)
                for level, events in CACHE_EVENTS.items()}
    return res


# -- many designs referencing one ----------------------------------------


def measure_shared(ostrel, designs, ports, runs, threads, work):
    files = {}
    for k in designs:
        path = os.path.join(work, f"shared-{k}.mlir")
        subprocess.run([sys.executable, os.path.join(HERE, "gen_design.py"),
                        "--shape", "shared", "--designs", str(k),
                        "--shared-ports", str(ports), "-o", path], check=True,
                       stderr=subprocess.DEVNULL)
        files[k] = (path, gen_design.shared_ops(k, ports))
    samples = {k: {"parse+verify": [], "parse": []} for k in designs}
    flags = timing_flags(threads)
    for i in range(runs):
        log(f"  shared: run {i + 1}/{runs}")
        for k in designs:
            path = files[k][0]
            t, _ = run_tool([ostrel, path, "--emit-bytecode", "-o",
                             os.devnull] + flags)
            samples[k]["parse+verify"].append(t["Parser"])
            t, _ = run_tool([ostrel, path, "--emit-bytecode", "-o",
                             os.devnull,
                             "--mlir-very-unsafe-disable-verifier-on-parsing"
                             ] + flags)
            samples[k]["parse"].append(t["Parser"])
    res = {}
    for k in designs:
        pv = statistics.median(samples[k]["parse+verify"])
        p = statistics.median(samples[k]["parse"])
        res[k] = {"ops": files[k][1], "parse+verify": pv, "parse": p,
                  "verify": pv - p}
    return res


# -- designs referencing each other ---------------------------------------


def measure_chain(ostrel, mlir, designs, runs, threads, work):
    """Parse+verify of K designs each referencing the design before it,
    of K designs that reference none (each a class of its own), and
    mlir-opt-22 on a chain of K functions each calling the one before."""
    files = {}
    for k in designs:
        for kind, extra in (("chain", []), ("independent", ["--independent"])):
            path = os.path.join(work, f"{kind}-{k}.mlir")
            ref = os.path.join(work, f"{kind}-{k}-ref.mlir")
            subprocess.run([sys.executable, os.path.join(HERE, "gen_design.py"),
                            "--shape", "chain", "--designs", str(k), "-o", path,
                            "--reference", ref] + extra, check=True,
                           stderr=subprocess.DEVNULL)
            files[(kind, k)] = (path, gen_design.chain_ops(k, bool(extra)))
        files[("calls", k)] = (os.path.join(work, f"chain-{k}-ref.mlir"),
                               3 * k - 1)
    samples = {key: [] for key in files}
    flags = timing_flags(threads)
    for i in range(runs):
        log(f"  chain: run {i + 1}/{runs}")
        for key, (path, _) in files.items():
            tool = mlir if key[0] == "calls" else ostrel
            t, _ = run_tool([tool, path, "--emit-bytecode", "-o",
                             os.devnull] + flags)
            samples[key].append(t["Parser"])
    return {key: {"ops": files[key][1],
                  "parse+verify": statistics.median(samples[key])}
            for key in files}


# -- design passes -------------------------------------------------------


def find_timing(entries, name):
    """The wall time of the timing entry `name` at any depth, or 0."""
    for entry in entries:
        if entry.get("name") == name and "wall" in entry:
            return entry["wall"]["duration"]
        found = find_timing(entry.get("passes", []), name)
        if found:
            return found
    return 0.0


def run_pass(cmd):
    """Runs `cmd`, which may fail on findings; returns (timing entries,
    number of diagnostics it printed)."""
    out = subprocess.run(cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace")
    text = out.stderr
    # The timing report is the last thing written, after the findings.
    begin = text.rfind("\n[\n") + 1 if not text.startswith("[") else 0
    try:
        entries = json.loads(text[begin:text.rfind("]") + 1])
    except ValueError:
        sys.exit(f"no timing report from {' '.join(cmd)}:\n{text[-4000:]}")
    findings = len(re.findall(r": (?:error|warning): ", text[:begin]))
    return entries, findings


def measure_passes(inp, ostrel, pbench, runs, threads):
    """Times in the driver (parse, parse+verify, each pass with its
    findings printed) and, with ostrel-passes-bench, verification and the
    passes in one process with the findings only counted."""
    flags = timing_flags(threads) + ["--mlir-print-op-on-diagnostic=false"]
    src = inp.src["ostrel"]
    samples = {"parse": [], "parse+verify": []}
    samples.update({label: [] for label, _, _ in PASSES})
    findings = {}
    for i in range(runs):
        log(f"  passes {inp.tag}: run {i + 1}/{runs}")
        t, _ = run_pass([ostrel, src, "-o", os.devnull,
                         "--mlir-very-unsafe-disable-verifier-on-parsing"] +
                        flags)
        samples["parse"].append(find_timing(t, "Parser"))
        t, _ = run_pass([ostrel, src, "-o", os.devnull] + flags)
        samples["parse+verify"].append(find_timing(t, "Parser"))
        for label, pass_flags, name in PASSES:
            cmd = [ostrel, src, "-o", os.devnull] + pass_flags + flags
            t, n = run_pass(cmd)
            seconds = find_timing(t, name)
            if not seconds:
                # A table of zeros would read as a pass that costs nothing.
                sys.exit(f"no timing entry '{name}' from {' '.join(cmd)}")
            samples[label].append(seconds)
            findings[label] = n
    res = {k: statistics.median(v) for k, v in samples.items()}
    res["verify"] = res["parse+verify"] - res["parse"]
    res["ops"] = inp.ops["ostrel"]
    res["findings"] = findings
    res["quiet"] = {}
    if pbench:
        out = subprocess.run([pbench, src, "--runs", str(max(runs, 3))],
                             capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"ostrel-passes-bench failed on {src}:\n"
                     f"{out.stderr[:4000]}")
        res["quiet"] = json.loads(out.stdout)
    return res


# -- language server -----------------------------------------------------


def measure_lsp(inp, lbench, runs):
    log(f"  lsp {inp.tag}")
    out = subprocess.run([lbench, inp.src["ostrel"], "--runs", str(runs)],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"ostrel-lsp-bench failed on {inp.src['ostrel']}:\n"
                 f"{out.stderr[:4000]}")
    return json.loads(out.stdout)
