#!/usr/bin/env bash
# The whole lit suite (GoogleTest binaries included) on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in "$BUILD_DIR-asan". The same build holds the
# fuzz targets, which 20-fuzz.sh runs. Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

asan_build="$main_build-asan"
if ! configure_and_build "$asan_build" \
    -DOSTREL_ENABLE_SANITIZERS=ON -DOSTREL_BUILD_FUZZERS=ON \
    -DOSTREL_BUILD_BENCHMARKS=OFF; then
  echo "sanitizer build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

run_lit "$asan_build/test"
summary
