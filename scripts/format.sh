#!/usr/bin/env bash
# Formats every C++ file and header of the repository with clang-format-22 and
# the project's .clang-format (LLVM style).
#
#   scripts/format.sh          rewrite the files in place
#   scripts/format.sh --check  change nothing; list the files that are not
#                              formatted and exit 1 when there is one
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

clang_format="${CLANG_FORMAT:-clang-format-22}"
command -v "$clang_format" >/dev/null ||
  { echo "format.sh: $clang_format not found (scripts/install-deps.sh installs it)" >&2; exit 2; }

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

# The files git knows, so that build trees and generated code stay out;
# the C test programs are left alone, their comments being FileCheck lines.
mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp')

if ! $check; then
  "$clang_format" -i -- "${files[@]}"
  exit 0
fi

unformatted=0
for file in "${files[@]}"; do
  if ! "$clang_format" --dry-run -Werror -- "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -ne 0 ]; then
  echo "format.sh: $unformatted of ${#files[@]} files are not formatted; run scripts/format.sh" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files are formatted"
