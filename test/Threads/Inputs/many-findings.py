"""Writes N designs, each with a top-level container instantiating a class
whose output is never driven, and a class nothing uses: findings of two
checks in every design."""
import sys

for d in range(int(sys.argv[1])):
    print(f"ostrel.design @d{d} {{")
    print(f"  ostrel.class sym @C {{")
    print(f"    %o = ostrel.port.output sym @o : i32")
    print(f"  }}")
    print(f"  ostrel.class sym @Unused {{}}")
    print(f"  ostrel.container sym @Top top_level {{")
    print(f"    %c = ostrel.instance @c, <@d{d}::@C>")
    print(f"  }}")
    print(f"}}")
