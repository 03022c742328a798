#!/usr/bin/env python3
"""Prints N copies of the designs of some IR files; in copy k of file f,
every design symbol @name (and every reference @name::...) becomes
@name_f_k, so that all copies can stand in one module.

  replicate.py N FILE...
"""

import re
import sys


def copies(path, index, count):
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f
                       if not line.lstrip().startswith("//"))
    names = re.findall(r"ostrel\.design\s+@([A-Za-z_][\w$.]*)", text)
    pattern = re.compile(r"@(%s)\b(?!\.)" % "|".join(map(re.escape, names)))
    for k in range(count):
        yield pattern.sub(lambda m: "@%s_%d_%d" % (m.group(1), index, k), text)


def main(count, paths):
    for index, path in enumerate(paths):
        for text in copies(path, index, count):
            print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), sys.argv[2:]))
