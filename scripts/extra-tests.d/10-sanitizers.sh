#!/usr/bin/env bash
# The whole lit suite (GoogleTest binaries included) on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, in "$BUILD_DIR-asan"
# (build_asan_tree in common.bash). The same build holds the fuzz targets,
# which 20-fuzz.sh runs. Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

build_asan_tree

run_lit "$asan_build/test"
summary
