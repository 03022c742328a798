"""Writes a design of N classes, each holding one input port of its own name
and a class of instances of earlier classes; the classes at the given
indexes also define the port names @dup and @p0, so that the design defines
@dup once more at each index after the first and @p0 at each index."""
import sys

count = int(sys.argv[1])
dup = {int(i) for i in sys.argv[2:]}
print("ostrel.design @top {")
for i in range(count):
    print(f"  ostrel.class sym @C{i} {{")
    print(f"    %p = ostrel.port.input sym @p{i} : i32")
    if i in dup:
        print(f"    %d = ostrel.port.input \"d{i}\" sym @dup : i32")
        print(f"    %q = ostrel.port.input \"q{i}\" sym @p0 : i32")
    if i:
        print(f"    %i = ostrel.instance @i{i}, <@top::@C{i // 2}>")
    print("  }")
print("}")
