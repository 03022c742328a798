#!/usr/bin/env bash
# The formatting of every C++ file and header (scripts/format.sh --check), as one
# test. Last line: "N passed, N failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if bash "$root/scripts/format.sh" --check; then
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
fi
