#!/usr/bin/env python3
"""Writes a chain of classes @U0 -> @U1 -> ... -> @Leaf, N deep, placed by
a top-level container, and one path of N steps through it.

  long-path.py child N    @Top writes @a of @Leaf through N + 1 child steps
  long-path.py parent N   @Leaf reads @x of @U0 through N parent steps
"""

import sys


def main():
    kind, n = sys.argv[1], int(sys.argv[2])
    w = print
    w("ostrel.design @d {")
    w("  ostrel.class sym @Leaf {")
    w("    %a = ostrel.port.input sym @a : i8")
    w("    %o = ostrel.port.output sym @o : i8")
    w("    %av = ostrel.port.read %a : !ostrel.portref<in i8>")
    w("    ostrel.port.write %o, %av : !ostrel.portref<out i8>")
    if kind == "parent":
        steps = ", ".join("#ostrel.step<parent : !ostrel.scoperef<@d::@U%d>>" % i
                          for i in range(n - 1, -1, -1))
        w("    %%up = ostrel.path [%s]" % steps)
        w("    %up.x = ostrel.get_port %up, @x : !ostrel.scoperef<@d::@U0> -> !ostrel.portref<in i8>")
        w("    %o2 = ostrel.port.output sym @o2 : i8")
        w("    %xv = ostrel.port.read %up.x : !ostrel.portref<in i8>")
        w("    ostrel.port.write %o2, %xv : !ostrel.portref<out i8>")
    w("  }")
    for i in range(n - 1, -1, -1):
        w("  ostrel.class sym @U%d {" % i)
        if i == 0 and kind == "parent":
            w("    %x = ostrel.port.input sym @x : i8")
        below = "Leaf" if i == n - 1 else "U%d" % (i + 1)
        w("    %%i%d = ostrel.instance @i%d, <@d::@%s>" % (i, i, below))
        w("  }")
    w("  ostrel.container sym @Top top_level {")
    w("    %c = arith.constant 3 : i8")
    w("    %t = ostrel.instance @t, <@d::@U0>")
    if kind == "parent":
        w("    %tx = ostrel.get_port %t, @x : !ostrel.scoperef<@d::@U0> -> !ostrel.portref<in i8>")
        w("    ostrel.port.write %tx, %c : !ostrel.portref<in i8>")
    else:
        steps = ["#ostrel.step<child, @t : !ostrel.scoperef<@d::@U0>>"]
        for i in range(n):
            below = "Leaf" if i == n - 1 else "U%d" % (i + 1)
            steps.append("#ostrel.step<child, @i%d : !ostrel.scoperef<@d::@%s>>" % (i, below))
        w("    %%p = ostrel.path [%s]" % ", ".join(steps))
        w("    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>")
        w("    ostrel.port.write %p.a, %c : !ostrel.portref<in i8>")
    w("  }")
    w("}")


if __name__ == "__main__":
    main()
