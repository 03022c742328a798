#!/usr/bin/env bash
# An open-ended fuzz campaign, never run by the tests:
#   scripts/fuzz.sh SECONDS [TARGET...]
#     TARGET: text, bytecode, mutate, lsp, export
# Each target (all five by default, one after another) runs for about
# SECONDS with FUZZ_WORKERS parallel processes (default 8), as libFuzzer jobs
# (-jobs/-workers) of at most FUZZ_JOB_SECONDS each (default 600), so that a
# worker whose job ends on a finding goes on with a new job. The targets come
# from the sanitizer build "$BUILD_DIR-asan" (built if missing) and start
# from the committed corpus, seeds made from the current tests and the
# target's campaign corpus, which grows from one campaign to the next. The
# language server (lsp) and Verilog export (export) targets start from the
# text seeds, as in scripts/extra-tests.d/20-fuzz.sh.
#
# Everything goes to FUZZ_DIR (default "$BUILD_DIR-asan/fuzz-campaign"):
#   <target>/corpus/   the campaign corpus
#   <target>/logs/     one log per job (fuzz-<job>.log)
#   artifacts/         each input that crashed, leaked, hung or ran out of
#                      memory (<target>-crash-<hash>, ...), and beside it the
#                      smallest input found to fail the same way
#                      (<name>.min, from -minimize_crash)
# The last lines give the executions of each target and the new artifacts;
# the exit code is 1 if there are any. docs/Testing.md says how a finding
# becomes a regression test.
set -uo pipefail
source "$(dirname "$0")/extra-tests.d/common.bash"

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [text|bytecode|mutate|lsp|export ...]" >&2
  exit 2
fi
seconds="$1"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text bytecode mutate lsp export)
# The seed folder of each target, where it is not its own.
declare -A seed_dir=([lsp]=text [export]=text)
workers="${FUZZ_WORKERS:-8}"
job_seconds="${FUZZ_JOB_SECONDS:-600}"
[ "$job_seconds" -le "$seconds" ] || job_seconds="$seconds"
rounds=$(((seconds + job_seconds - 1) / job_seconds))

asan_build="$main_build-asan"
dir="${FUZZ_DIR:-$asan_build/fuzz-campaign}"
bash "$root/scripts/build.sh" "$main_build" > /dev/null || exit 1
configure_and_build "$asan_build" \
  -DOSTREL_ENABLE_SANITIZERS=ON -DOSTREL_BUILD_FUZZERS=ON \
  -DOSTREL_BUILD_BENCHMARKS=OFF > /dev/null || exit 1
mkdir -p "$dir/artifacts"
dir="$(cd "$dir" && pwd)"
python3 "$root/fuzz/update-corpus.py" --ostrel-opt "$main_build/bin/ostrel-opt" \
  --out "$dir/seeds" || exit 1

before="$(mktemp)"
trap 'rm -f "$before"' EXIT
ls "$dir/artifacts" > "$before"
summary_lines=()
for name in "${targets[@]}"; do
  binary="$asan_build/bin/ostrel-$name-fuzzer"
  if [ ! -x "$binary" ]; then
    echo "unknown target: $name" >&2
    exit 2
  fi
  mkdir -p "$dir/$name/corpus"
  rm -rf "$dir/$name/logs"
  mkdir -p "$dir/$name/logs"
  echo "== ostrel-$name-fuzzer: $seconds s, $workers workers," \
    "$((workers * rounds)) jobs of $job_seconds s"
  # fuzz/corpus keeps only the seeds no test can make, not for every target.
  seeds="$dir/seeds/${seed_dir[$name]:-$name}"
  if [ ! -d "$seeds" ]; then
    echo "no seeds for $name: $seeds" >&2
    exit 2
  fi
  kept=()
  kept_dir="$root/fuzz/corpus/${seed_dir[$name]:-$name}"
  [ -d "$kept_dir" ] && kept=("$kept_dir")
  (cd "$dir/$name/logs" &&
    "$binary" -jobs=$((workers * rounds)) -workers="$workers" \
      -max_total_time="$job_seconds" -timeout=60 -print_final_stats=1 \
      -dict="$root/fuzz/ostrel.dict" -artifact_prefix="$dir/artifacts/$name-" \
      "$dir/$name/corpus" "${kept[@]}" "$seeds" \
      > /dev/null 2>&1)
  executions=$(cat "$dir/$name/logs"/fuzz-*.log 2> /dev/null |
    grep -oE '^stat::number_of_executed_units: [0-9]+' |
    awk '{ sum += $2 } END { print sum + 0 }')
  summary_lines+=("ostrel-$name-fuzzer: $executions executions")
done

# Minimise what this campaign found.
new=0
while read -r artifact; do
  grep -qxF "$artifact" "$before" && continue
  case "$artifact" in *.min | *.min.log) continue ;; esac
  new=$((new + 1))
  name="${artifact%%-*}"
  "$asan_build/bin/ostrel-$name-fuzzer" -minimize_crash=1 -runs=20000 \
    -timeout=60 -exact_artifact_path="$dir/artifacts/$artifact.min" \
    "$dir/artifacts/$artifact" > "$dir/artifacts/$artifact.min.log" 2>&1
  summary_lines+=("found: $dir/artifacts/$artifact")
done < <(ls "$dir/artifacts")

printf '%s\n' "${summary_lines[@]}"
echo "$new new artifacts"
[ "$new" -eq 0 ]
