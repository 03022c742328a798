#!/usr/bin/env bash
# A bounded run of each fuzz target of the sanitizer build ("$BUILD_DIR-asan",
# built by 10-sanitizers.sh; built here if missing). Each target starts from
# the seeds the build made from the current test inputs ("$BUILD_DIR-asan/
# fuzz-seeds") plus the seeds of fuzz/corpus that are not copies of tests,
# runs for FUZZ_SECONDS (default 60) from the random seed FUZZ_SEED
# (default 1, so that a run repeats the search of the last one, or a prefix
# of it on a slower machine) and counts as failed on any crash, leak, timeout
# or sanitizer report; the input that caused it is kept in
# "$BUILD_DIR-asan/fuzz-artifacts". Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

seconds="${FUZZ_SECONDS:-60}"
seed="${FUZZ_SEED:-1}"
build_asan_tree

seeds="$asan_build/fuzz-seeds"
artifacts="$asan_build/fuzz-artifacts"
mkdir -p "$artifacts"

for target in text:text bytecode:bytecode mutate:mutate; do
  name="${target%%:*}"
  kind="${target##*:}"
  binary="$asan_build/bin/ostrel-$name-fuzzer"
  work="$asan_build/fuzz-corpus/$name"
  mkdir -p "$work"
  kept=()
  if [ -d "$root/fuzz/corpus/$kind" ]; then kept=("$root/fuzz/corpus/$kind"); fi
  echo "== ostrel-$name-fuzzer: $seconds s"
  log="$artifacts/ostrel-$name-fuzzer.log"
  "$binary" -max_total_time="$seconds" -seed="$seed" -timeout=60 \
    -print_final_stats=1 \
    -dict="$root/fuzz/ostrel.dict" -artifact_prefix="$artifacts/$name-" \
    "$work" "$seeds/$kind" "${kept[@]}" > "$log" 2>&1
  status=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "ostrel-$name-fuzzer failed (exit code $status):"
    tail -60 "$log"
  fi
done

summary
