#!/bin/sh
# An interestingness test for ostrel-reduce: exits 1 (interesting) while the
# file, the last argument, contains each string before it, and none of
# those written with a leading '!'.
# Usage: keeps.sh STRING... FILE
for file; do :; done
while [ $# -gt 1 ]; do
  case "$1" in
    !*) grep -qF -- "${1#!}" "$file" && exit 0 ;;
    *) grep -qF -- "$1" "$file" || exit 0 ;;
  esac
  shift
done
exit 1
