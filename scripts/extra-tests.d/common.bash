# Shared by the scripts of this directory (sourced, not run: scripts/test.sh
# runs only the *.sh files here).

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
main_build="${BUILD_DIR:-$root/build}"
llvm_bin="$(llvm-config-22 --bindir)"
export ASAN_SYMBOLIZER_PATH="$llvm_bin/llvm-symbolizer"
export TSAN_SYMBOLIZER_PATH="$llvm_bin/llvm-symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

passed=0
failed=0

# Configures (see scripts/configure.sh: the given CMake options, also on a
# directory configured before) and builds a build directory.
configure_and_build() {
  bash "$root/scripts/build.sh" "$@"
}

# Runs lit on the given directories and adds its counts.
run_lit() {
  local log
  log="$(mktemp)"
  "$llvm_bin/lit" -sv "$@" 2>&1 | tee "$log"
  local p f u
  p=$(grep -E '^\s*Passed\s*:' "$log" | grep -oE '[0-9]+' | head -1)
  f=$(grep -E '^\s*Failed\s*:' "$log" | grep -oE '[0-9]+' | head -1)
  u=$(grep -E '^\s*Unresolved\s*:' "$log" | grep -oE '[0-9]+' | head -1)
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0} + ${u:-0}))
  if [ -z "${p:-}" ]; then failed=$((failed + 1)); fi
  rm -f "$log"
}

# The sanitizer build with the fuzz targets, "$asan_build", which
# 10-sanitizers.sh and 20-fuzz.sh share: configured and built, or the
# calling suite ends as one failure.
asan_build="$main_build-asan"
build_asan_tree() {
  if ! configure_and_build "$asan_build" \
      -DOSTREL_ENABLE_SANITIZERS=ON -DOSTREL_BUILD_FUZZERS=ON \
      -DOSTREL_BUILD_BENCHMARKS=OFF; then
    echo "sanitizer build failed"
    echo "0 passed, 1 failed"
    exit 1
  fi
}

summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
