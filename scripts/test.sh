#!/usr/bin/env bash
# Builds the project and runs every test: one lit run over test/, which
# includes the GoogleTest binaries (test/Unit). The last line sums up it and
# the further suites as "N passed, N failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh" "$build" || { echo "0 passed, 1 failed"; exit 1; }

# The counting helpers, shared with the further suites (sourced only now:
# they need the LLVM tools that the build installs).
source "$root/scripts/extra-tests.d/common.bash"

run_lit "$build/test"

# Further suites (sanitizer build, fuzzing) add their counts through
# scripts/extra-tests.d/*.sh, each printing "N passed, N failed" last.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for extra in "$root"/scripts/extra-tests.d/*.sh; do
  [ -f "$extra" ] || continue
  BUILD_DIR="$build" bash "$extra" 2>&1 | tee "$log"
  last=$(tail -1 "$log")
  e_passed=$(echo "$last" | grep -oE '^[0-9]+ passed' | grep -oE '[0-9]+')
  e_failed=$(echo "$last" | grep -oE '[0-9]+ failed$' | grep -oE '[0-9]+')
  if [ -z "${e_passed:-}" ]; then failed=$((failed + 1)); continue; fi
  passed=$((passed + e_passed))
  failed=$((failed + ${e_failed:-0}))
done

summary
