#!/usr/bin/env bash
# Configures and builds the project into a build directory (default: build).
#   scripts/build.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true

bash "$root/scripts/install-deps.sh"

bash "$root/scripts/configure.sh" "$build" "$@"
cmake --build "$build"
