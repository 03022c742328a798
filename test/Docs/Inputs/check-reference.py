#!/usr/bin/env python3
"""Compares the Markdown reference a build generated with the committed copy.

Usage: check-reference.py <generated-dir> <committed-dir>

Every `*.md` file of the generated directory must exist in the committed one
with the same text, and the committed directory may hold no other `*.md`
file. Prints a unified diff of each difference and how to refresh the copy,
and exits non-zero when anything differs.
"""

import difflib
import pathlib
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    generated_dir, committed_dir = map(pathlib.Path, sys.argv[1:])
    generated = {p.name: p for p in generated_dir.glob("*.md")}
    committed = {p.name: p for p in committed_dir.glob("*.md")}
    if not generated:
        sys.exit("no generated reference in %s" % generated_dir)

    stale = []
    for name in sorted(generated.keys() | committed.keys()):
        new = generated[name].read_text().splitlines(True) if name in generated else []
        old = committed[name].read_text().splitlines(True) if name in committed else []
        if new != old:
            stale.append(name)
            sys.stdout.writelines(
                difflib.unified_diff(
                    old, new, "committed/" + name, "generated/" + name
                )
            )
    if stale:
        print(
            "docs/reference is stale (%s): run `cmake --build <build-dir> "
            "--target docs` and commit docs/reference" % ", ".join(stale)
        )
        sys.exit(1)
    print("docs/reference is up to date: %d files" % len(generated))


if __name__ == "__main__":
    main()
