#!/bin/sh
# An interestingness test for ostrel-reduce: exits 1 (interesting) while
# `ostrel-check` still finds a port with two drivers.
# Usage: check-drivers.sh OSTREL-OPT FILE
"$1" "$2" --ostrel-check=checks=multiple-drivers -o /dev/null 2>&1 |
  grep -qF "has 2 drivers" && exit 1
exit 0
