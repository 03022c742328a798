#!/usr/bin/env python3
"""Prints N copies of the designs of an IR file, the copy k with every
design symbol @name (and every reference @name::...) renamed to @name_k.

  replicate.py FILE N
"""

import re
import sys


def main(path, count):
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f
                       if not line.lstrip().startswith("//"))
    names = re.findall(r"ostrel\.design\s+@([A-Za-z_][\w$.]*)", text)
    pattern = re.compile(r"@(%s)\b(?!\.)" % "|".join(map(re.escape, names)))
    for k in range(count):
        print(pattern.sub(lambda m: "@%s_%d" % (m.group(1), k), text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
