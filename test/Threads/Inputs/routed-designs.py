"""Writes N designs whose paths need routing and whose arithmetic folds to
constants of values no other design has, so that every design pass creates
attributes of its own while the other designs are being rewritten.

In design k, @Top writes (k + 1) * 3 + k through a path into the input of
@Leaf, placed in @Mid, and reads its output (the input plus k) back through
the same path; @Reader reads @Leaf's output through a parent step from each
of its two placements. Canonicalisation and sccp fold the sums; routing adds
ports named after the paths.

  routed-designs.py N
"""
import sys

for k in range(int(sys.argv[1])):
    leaf = f"!ostrel.scoperef<@d{k}::@Leaf>"
    mid = f"!ostrel.scoperef<@d{k}::@Mid>"
    top = f"!ostrel.scoperef<@d{k}::@Top>"
    print(f"""ostrel.design @d{k} {{
  ostrel.class sym @Leaf {{
    %a = ostrel.port.input sym @a : i32
    %o = ostrel.port.output sym @o : i32
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    %k = arith.constant {k} : i32
    %sum = arith.addi %a.val, %k : i32
    ostrel.port.write %o, %sum : !ostrel.portref<out i32>
  }}
  ostrel.class sym @Mid {{
    %leaf = ostrel.instance @leaf, <@d{k}::@Leaf>
  }}
  ostrel.class sym @Reader {{
    %r = ostrel.port.output sym @r : i32
    %up = ostrel.path [#ostrel.step<parent : {top}>,
                       #ostrel.step<child, @mid : {mid}>,
                       #ostrel.step<child, @leaf : {leaf}>]
    %up.o = ostrel.get_port %up, @o : {leaf} -> !ostrel.portref<out i32>
    %v = ostrel.port.read %up.o : !ostrel.portref<out i32>
    ostrel.port.write %r, %v : !ostrel.portref<out i32>
  }}
  ostrel.container sym @Top top_level {{
    %out = ostrel.port.output sym @out : i32
    %mid = ostrel.instance @mid, <@d{k}::@Mid>
    %r1 = ostrel.instance @r1, <@d{k}::@Reader>
    %r2 = ostrel.instance @r2, <@d{k}::@Reader>
    %p = ostrel.path [#ostrel.step<child, @mid : {mid}>,
                      #ostrel.step<child, @leaf : {leaf}>]
    %p.a = ostrel.get_port %p, @a : {leaf} -> !ostrel.portref<in i32>
    %p.o = ostrel.get_port %p, @o : {leaf} -> !ostrel.portref<out i32>
    %c = arith.constant {k + 1} : i32
    %three = arith.constant 3 : i32
    %kk = arith.constant {k} : i32
    %m = arith.muli %c, %three : i32
    %x = arith.addi %m, %kk : i32
    ostrel.port.write %p.a, %x : !ostrel.portref<in i32>
    %o.val = ostrel.port.read %p.o : !ostrel.portref<out i32>
    ostrel.port.write %out, %o.val : !ostrel.portref<out i32>
  }}
}}""")
