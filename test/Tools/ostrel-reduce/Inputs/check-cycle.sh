#!/bin/sh
# An interestingness test for ostrel-reduce: exits 1 (interesting) while
# `ostrel-check` still reports the instantiation cycle of one unit.
# Usage: check-cycle.sh OSTREL-OPT UNIT FILE
"$1" "$3" --ostrel-check -o /dev/null 2>&1 |
  grep -qF "instantiation cycle: $2 -> $2" && exit 1
exit 0
