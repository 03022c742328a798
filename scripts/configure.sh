#!/usr/bin/env bash
# Configures a build directory with clang-22, lld and Ninja against the
# installed MLIR 22; the one configure step of build.sh and the further
# suites in extra-tests.d. Extra arguments are CMake options: given to the
# first configuration, and re-applied to a directory configured before.
#   scripts/configure.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift

if [ -f "$build/build.ninja" ]; then
  if [ "$#" -gt 0 ]; then
    cmake "$@" "$build" > /dev/null
  fi
  exit 0
fi
prefix="$(llvm-config-22 --prefix)"
cmake -G Ninja -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
  -DLLVM_USE_LINKER=lld \
  -DMLIR_DIR="$prefix/lib/cmake/mlir" \
  -DLLVM_EXTERNAL_LIT="$prefix/bin/lit" "$@"
