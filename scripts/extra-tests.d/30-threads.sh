#!/usr/bin/env bash
# The thread tests (test/threads) on a ThreadSanitizer build in
# "$BUILD_DIR-tsan"; only the driver is built there. Any race report fails
# the test. Last line: "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

tsan_build="$main_build-tsan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
if [ ! -f "$tsan_build/build.ninja" ]; then
  prefix="$(llvm-config-22 --prefix)"
  cmake -G Ninja -S "$root" -B "$tsan_build" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
    -DLLVM_USE_LINKER=lld -DOSTREL_ENABLE_TSAN=ON \
    -DMLIR_DIR="$prefix/lib/cmake/mlir" \
    -DLLVM_EXTERNAL_LIT="$prefix/bin/lit" > /dev/null
fi
if ! cmake --build "$tsan_build" --target ostrel-opt ostrel-roundtrip; then
  echo "ThreadSanitizer build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

run_lit "$tsan_build/test/threads"
summary
