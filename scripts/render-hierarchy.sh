#!/usr/bin/env bash
# Renders the instance hierarchy of a design file (default: the bundled
# example) to a PNG with Graphviz's dot (Debian package graphviz).
#   scripts/render-hierarchy.sh [design.mlir] [output.png]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
input="${1:-$root/examples/design.mlir}"
output="${2:-$root/docs/images/example-hierarchy.png}"

if ! command -v dot >/dev/null; then
  echo "dot not found: install Graphviz (apt-get install graphviz)" >&2
  exit 1
fi
bash "$root/scripts/build.sh" "$build" >/dev/null
# The graph goes to a file of its own, apart from any diagnostics.
graph="$(mktemp)"
trap 'rm -f "$graph"' EXIT
"$build/bin/ostrel-opt" "$input" --ostrel-print-hierarchy="output=$graph" \
  -o /dev/null
dot -Tpng -o "$output" "$graph"
echo "wrote $output"
