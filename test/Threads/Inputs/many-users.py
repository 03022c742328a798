"""Writes a design whose one class holds N instances, each an inner-reference
user, of which those at the given indexes name a class that does not exist."""
import sys

count = int(sys.argv[1])
bad = {int(i) for i in sys.argv[2:]}
print("ostrel.design @top {")
print("  ostrel.class sym @A {}")
print("  ostrel.class sym @User {")
for i in range(count):
    target = f"Missing{i}" if i in bad else "A"
    print(f"    %i{i} = ostrel.instance @i{i}, <@top::@{target}>")
print("  }")
print("}")
