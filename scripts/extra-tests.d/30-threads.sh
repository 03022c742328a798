#!/usr/bin/env bash
# The thread tests (test/Threads) on a ThreadSanitizer build in
# "$BUILD_DIR-tsan"; only the driver is built there. They verify, check,
# canonicalise, route and fold many designs at once (route-and-fold.test runs
# the passes that create attributes on the worker threads). Any race report
# fails the test, but those test/Threads/tsan.supp describes: races the
# sanitizer reports inside the uninstrumented LLVM and MLIR libraries'
# own synchronisation. Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

tsan_build="$main_build-tsan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/test/Threads/tsan.supp"
if ! bash "$root/scripts/configure.sh" "$tsan_build" \
    -DOSTREL_ENABLE_TSAN=ON > /dev/null ||
  ! cmake --build "$tsan_build" --target ostrel-opt ostrel-roundtrip; then
  echo "ThreadSanitizer build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

run_lit "$tsan_build/test/Threads"
summary
