"""Writes N designs, each of whose class @C instantiates the class @C of the
design before it and holds ACCESSES unused port accesses into it (which
canonicalisation erases); a top-level container in the last design
instantiates its @C. With --func, a function beside the designs holds an
instance of the first design's class as well."""
import sys

count = int(sys.argv[1])
accesses = int(sys.argv[2])
with_func = "--func" in sys.argv[3:]
for d in range(count):
    print(f"ostrel.design @d{d} {{")
    print("  ostrel.class sym @C {")
    print('    %in = ostrel.port.input "in" sym @in : i32')
    if d > 0:
        prev = f"@d{d - 1}::@C"
        print(f"    %prev = ostrel.instance @prev, <{prev}>")
        for a in range(accesses):
            print(f"    %p{a} = ostrel.get_port %prev, @in : "
                  f"!ostrel.scoperef<{prev}> -> !ostrel.portref<in i32>")
    print("  }")
    if d == count - 1:
        print("  ostrel.container sym @Top top_level {")
        print(f"    %c = ostrel.instance @c, <@d{d}::@C>")
        print("  }")
    print("}")
if with_func:
    print("func.func @user() {")
    print("  %c = ostrel.instance @c, <@d0::@C>")
    print("  return")
    print("}")
