#!/usr/bin/env bash
# The VS Code extension (editors/vscode): installs its npm packages as its
# package-lock.json pins them (`npm ci`, without install scripts), then runs
# its tests with Node's test runner: the grammar on every example and test
# input and on a table of lines, the server options, the extension activated
# against a stand-in for VS Code's API, the language server of "$BUILD_DIR"
# over the Language Server Protocol, and `vsce package`. Last line:
# "N passed, N failed".
set -uo pipefail
source "$(dirname "$0")/common.bash"

editor="$root/editors/vscode"
server="$main_build/bin/ostrel-lsp-server"

# Ends the suite as one more failure.
give_up() {
  echo "$1"
  failed=$((failed + 1))
  summary
  exit 1
}

if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  give_up "node and npm are needed (scripts/install-deps.sh installs them)"
fi
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 20 ]; then
  give_up "Node.js 20 or later is needed; found $(node --version)"
fi
if [ ! -x "$server" ]; then
  give_up "no $server: build the project first"
fi

if ! (cd "$editor" && npm ci --ignore-scripts --no-audit --no-fund); then
  give_up "npm ci failed in editors/vscode"
fi

tap="$(mktemp)"
trap 'rm -f "$tap"' EXIT
(cd "$editor" && OSTREL_LSP_SERVER="$server" node --test --test-reporter=tap \
  test/*.test.js) | tee "$tap"

count() {
  grep -E "^# $1 [0-9]+$" "$tap" | grep -oE '[0-9]+$' | tail -1
}
p="$(count pass)"
f="$(count fail)"
c="$(count cancelled)"
if [ -z "$p" ]; then
  give_up "the test runner printed no counts"
fi
passed=$((passed + p))
failed=$((failed + ${f:-0} + ${c:-0}))
summary
