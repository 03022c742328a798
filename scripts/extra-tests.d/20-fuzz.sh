#!/usr/bin/env bash
# A fixed run of each fuzz target of the sanitizer build ("$BUILD_DIR-asan",
# built by 10-sanitizers.sh; built here if missing): every run of a build
# executes the same inputs, whatever the machine's speed, cores, load or
# environment:
# - a fixed number of executions per target (below; FUZZ_RUNS sets one for
#   all), from the random seed 1;
# - one seed directory per target, made afresh: the seeds the build made from
#   the current test inputs ("$BUILD_DIR-asan/fuzz-seeds") and those of
#   fuzz/corpus that no test can make, merged, and handed to libFuzzer as a
#   list in name order (libFuzzer reads a corpus directory in the file
#   system's order, which differs between machines);
# - an empty work directory, so that nothing found by an earlier run changes
#   what this one does, and no reloading of it while the target runs;
# - the targets run in the build directory with relative paths only;
# - as little as possible that follows addresses: no mutations from the
#   operands of comparisons (-use_cmp=0: many compare pointers), no
#   scheduling by how often each feature was hit (-entropic=0: hash-table
#   probes inlined into this project's functions are counted too), no
#   coverage of LLVM's and MLIR's own header functions (the build's
#   fuzz/coverage-ignorelist.txt), no address randomisation (setarch -R,
#   where the system allows it; the script says when it does not).
# What stays: a build from a checkout at another path lays its binary out a
# little differently, which can make its search differ in places.
# Nothing is bounded by time: the per-input timeout only ends a hang. A target
# fails on any crash, leak, hang or sanitizer report, or on a valid input that
# fails the strict round trip; the input is kept in
# "$BUILD_DIR-asan/fuzz-artifacts". Open-ended campaigns are scripts/fuzz.sh.
# Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

# Executions per target: about a minute each on one core of a laptop.
declare -A runs=([text]=60000 [bytecode]=25000 [mutate]=12000)
# The language server's lookups (ostrel-lsp-fuzzer) start from the text seeds.
runs[lsp]=3000
# The Verilog export (ostrel-export-fuzzer) starts from the text seeds too.
runs[export]=8000
declare -A seed_dir=([lsp]=text [export]=text)
no_aslr=()
if setarch "$(uname -m)" -R true 2> /dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
else
  echo "note: address randomisation stays on; the search may differ from" \
    "that of other machines"
fi
build_asan_tree

fresh_seeds="$asan_build/fuzz-seeds"
artifacts="$asan_build/fuzz-artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"
# The targets run in the build directory with relative paths only, so that
# their arguments (and what they allocate for them) are the same everywhere.
cd "$asan_build" || exit 1
mkdir -p fuzz-seeds-merged
cp "$root/fuzz/ostrel.dict" fuzz-seeds-merged/ostrel.dict
for name in text bytecode mutate lsp export; do
  seeds="fuzz-seeds-merged/$name"
  work="fuzz-corpus/$name"
  rm -rf "$seeds" "$work"
  mkdir -p "$seeds" "$work"
  cp "$fresh_seeds/${seed_dir[$name]:-$name}/"* "$seeds/" 2> /dev/null
  if [ -d "$root/fuzz/corpus/${seed_dir[$name]:-$name}" ]; then
    cp "$root/fuzz/corpus/${seed_dir[$name]:-$name}/"* "$seeds/"
  fi
  list="fuzz-seeds-merged/$name.list"
  (cd "$seeds" && LC_ALL=C ls | sed "s|^|$seeds/|" | paste -sd, -) > "$list"

  count="${FUZZ_RUNS:-${runs[$name]}}"
  echo "== ostrel-$name-fuzzer: $count executions"
  log="fuzz-artifacts/ostrel-$name-fuzzer.log"
  "${no_aslr[@]}" "bin/ostrel-$name-fuzzer" -runs="$count" -seed=1 \
    -seed_inputs=@"$list" -reload=0 -use_cmp=0 -entropic=0 -timeout=300 \
    -print_final_stats=1 -dict=fuzz-seeds-merged/ostrel.dict \
    -artifact_prefix="fuzz-artifacts/$name-" "$work" > "$log" 2>&1
  status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units)' "$log"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "ostrel-$name-fuzzer failed (exit code $status):"
    tail -60 "$log"
  fi
done

summary
