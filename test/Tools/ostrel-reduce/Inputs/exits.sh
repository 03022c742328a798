#!/bin/sh
# An interestingness test for ostrel-reduce that ignores the file: exits
# with the status its first argument gives.
# Usage: exits.sh STATUS FILE
exit "$1"
