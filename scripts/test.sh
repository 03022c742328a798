#!/usr/bin/env bash
# Builds the project and runs every test: the lit suite and the GoogleTest
# suites. The last line sums them up as "N passed, N failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$build" || { echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# lit: "Passed: N" and "Failed: N" lines of its summary.
lit="$(llvm-config-22 --prefix)/bin/lit"
"$lit" -sv "$build/test" 2>&1 | tee "$log"
lit_passed=$(grep -E '^\s*Passed\s*:' "$log" | grep -oE '[0-9]+' | head -1)
lit_failed=$(grep -E '^\s*Failed\s*:' "$log" | grep -oE '[0-9]+' | head -1)
lit_unresolved=$(grep -E '^\s*Unresolved\s*:' "$log" | grep -oE '[0-9]+' | head -1)
passed=$((passed + ${lit_passed:-0}))
failed=$((failed + ${lit_failed:-0} + ${lit_unresolved:-0}))
if [ -z "${lit_passed:-}" ]; then failed=$((failed + 1)); fi

# GoogleTest: every suite binary under build/unittests.
for test in "$build"/unittests/*-tests; do
  [ -x "$test" ] || continue
  "$test" --gtest_brief=1 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  t_passed=$(grep -E '^\[  PASSED  \]' "$log" | grep -oE '[0-9]+' | head -1)
  t_failed=$(grep -E '^\[  FAILED  \] [0-9]+ test' "$log" | grep -oE '[0-9]+' | head -1)
  passed=$((passed + ${t_passed:-0}))
  failed=$((failed + ${t_failed:-0}))
  if [ "$status" -ne 0 ] && [ -z "${t_failed:-}" ]; then failed=$((failed + 1)); fi
done

# Further suites (sanitizer build, fuzzing) add their counts through
# scripts/extra-tests.d/*.sh, each printing "N passed, N failed" last.
for extra in "$root"/scripts/extra-tests.d/*.sh; do
  [ -f "$extra" ] || continue
  BUILD_DIR="$build" bash "$extra" 2>&1 | tee "$log"
  summary=$(tail -1 "$log")
  e_passed=$(echo "$summary" | grep -oE '^[0-9]+ passed' | grep -oE '[0-9]+')
  e_failed=$(echo "$summary" | grep -oE '[0-9]+ failed$' | grep -oE '[0-9]+')
  if [ -z "${e_passed:-}" ]; then failed=$((failed + 1)); continue; fi
  passed=$((passed + e_passed))
  failed=$((failed + ${e_failed:-0}))
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
