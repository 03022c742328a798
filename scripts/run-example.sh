#!/usr/bin/env bash
# Builds ostrel-opt and runs it on the bundled example design: parse, verify
# both phases, canonicalise and print, then a bytecode round trip that must
# give back the same text.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$build" >/dev/null

opt="$build/bin/ostrel-opt"
example="$root/examples/design.mlir"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== parse and verify: $example"
"$opt" "$example" > "$work/parsed.mlir"
echo "== canonicalise"
"$opt" "$example" --canonicalize | tee "$work/canonical.mlir"
echo "== bytecode round trip"
"$opt" "$work/canonical.mlir" --emit-bytecode -o "$work/design.mlirbc"
"$opt" "$work/design.mlirbc" > "$work/from-bytecode.mlir"
if diff -u "$work/canonical.mlir" "$work/from-bytecode.mlir"; then
  echo "bytecode round trip: identical ($(wc -c < "$work/design.mlirbc") bytes of bytecode)"
else
  echo "bytecode round trip: text differs" >&2
  exit 1
fi
