#!/usr/bin/env bash
# Makes the Debian package of the project: builds the build directory
# (default: build; scripts/build.sh, which does nothing more when it is up to
# date) and runs CPack there, which writes <build>/ostrel_<version>_<arch>.deb
# with what `cmake --install` installs, under /usr.
#   scripts/package.sh [build-dir]
# Install it with `sudo apt install ./build/ostrel_<version>_amd64.deb`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${BUILD_DIR:-$root/build}}"

bash "$root/scripts/build.sh" "$build"

# A package is for users: a tree built with sanitizers is not one.
if grep -qE '^OSTREL_ENABLE_(SANITIZERS|TSAN):BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "package.sh: $build is a sanitizer build; package a plain one" >&2
  exit 1
fi

cd "$build"
cpack -G DEB
