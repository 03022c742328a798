"""Writes a design whose instances form one chain of N classes below a
top-level container, the last class instantiating the first again: deep
enough that a pass recursing along instances would overflow the stack."""

import sys

n = int(sys.argv[1])
out = ["ostrel.design @d {",
       "  ostrel.container sym @Top top_level {",
       "    %c0 = ostrel.instance @i, <@d::@C0>",
       "  }"]
for i in range(n):
    nxt = (i + 1) % n
    out.append("  ostrel.class sym @C%d {" % i)
    out.append("    %%c = ostrel.instance @i%d, <@d::@C%d>" % (i, nxt))
    out.append("  }")
out.append("}")
print("\n".join(out))
