#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages. Safe to
# run again: it does nothing when everything is already installed. Node.js
# and npm (for editors/vscode) count as there when the commands are, from
# whichever package: Debian's nodejs and npm are installed only where they
# are missing.
set -euo pipefail

packages=(
  cmake ninja-build python3
  clang-22 libclang-rt-22-dev lld-22 clang-format-22 clang-tidy-22
  llvm-22-dev llvm-22-tools libmlir-22-dev mlir-22-tools
  libgtest-dev libbenchmark-dev
  iverilog verilator yosys
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
command -v node > /dev/null || missing+=(nodejs)
command -v npm > /dev/null || missing+=(npm)

# The editor extension's tools need Node.js 20 or later; an older one is
# reported, not replaced (Debian's own may be older).
check_node() {
  local major
  major="$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)"
  if [ "$major" -lt 20 ]; then
    echo "install-deps.sh: Node.js 20 or later is needed for editors/vscode;" \
      "found $(node --version 2>/dev/null || echo none)" >&2
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  check_node
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
check_node
