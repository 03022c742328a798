// RUN: ostrel-opt %s --split-input-file --ostrel-route-paths | FileCheck %s
// RUN: ostrel-opt %s --split-input-file --ostrel-route-paths --ostrel-check -o /dev/null

// A write and a read through two instances: @Mid gets an input and an
// output, connected inside it to its @leaf; @Top reaches them through @mid.
// A second path to the same port shares the routed port.

// CHECK-LABEL: ostrel.class sym @Mid
// CHECK:         %leaf = ostrel.instance @leaf, <@d::@Leaf>
// CHECK:         %[[IN:.*]] = ostrel.port.input sym @Mid.leaf.a : i32
// CHECK:         %[[A:.*]] = ostrel.get_port %leaf, @a
// CHECK:         %[[V:.*]] = ostrel.port.read %[[IN]]
// CHECK:         ostrel.port.write %[[A]], %[[V]]
// CHECK:         %[[OUT:.*]] = ostrel.port.output sym @Mid.leaf.o : i32
// CHECK:         %[[O:.*]] = ostrel.get_port %leaf, @o
// CHECK:         %[[W:.*]] = ostrel.port.read %[[O]]
// CHECK:         ostrel.port.write %[[OUT]], %[[W]]
// CHECK-LABEL: ostrel.container sym @Top
// CHECK-NOT:     ostrel.path
// CHECK-DAG:     %[[TA:.*]] = ostrel.get_port %mid, @Mid.leaf.a : !ostrel.scoperef<@d::@Mid> -> !ostrel.portref<in i32>
// CHECK-DAG:     %[[TO:.*]] = ostrel.get_port %mid, @Mid.leaf.o : !ostrel.scoperef<@d::@Mid> -> !ostrel.portref<out i32>
// CHECK-DAG:     ostrel.port.read %[[TO]]
// CHECK-DAG:     ostrel.port.write %[[TA]]
ostrel.design @d {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i32
    %o = ostrel.port.output sym @o : i32
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    ostrel.port.write %o, %a.val : !ostrel.portref<out i32>
  }
  ostrel.class sym @Mid {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
  }
  ostrel.container sym @Top top_level {
    %in = ostrel.port.input sym @in : i32
    %out = ostrel.port.output sym @out : i32
    %mid = ostrel.instance @mid, <@d::@Mid>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p2 = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                       #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    %p2.a = ostrel.get_port %p2, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i32>
    %p.o = ostrel.get_port %p, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    %in.val = ostrel.port.read %in : !ostrel.portref<in i32>
    ostrel.port.write %p.a, %in.val : !ostrel.portref<in i32>
    %again = ostrel.port.read %p2.a : !ostrel.portref<in i32>
    %o.val = ostrel.port.read %p.o : !ostrel.portref<out i32>
    ostrel.port.write %out, %o.val : !ostrel.portref<out i32>
  }
}

// -----

// A parent step: @Reader gets an input of its own, and each of its three
// placements in @Top drives it from its sibling's output; the port is
// added once.

// CHECK-LABEL: ostrel.class sym @Reader
// CHECK:         ostrel.port.read %Reader.parent.o :
// CHECK:         ostrel.port.input sym @Reader.parent.o : i32
// CHECK-NOT:     ostrel.port.input
// CHECK-LABEL: ostrel.container sym @Top
// CHECK-COUNT-3: ostrel.get_port %{{.*}}, @Reader.parent.o : !ostrel.scoperef<@d::@Reader> -> !ostrel.portref<in i32>
ostrel.design @d {
  ostrel.class sym @Src {
    %o = ostrel.port.output sym @o : i32
    %c = arith.constant 1 : i32
    ostrel.port.write %o, %c : !ostrel.portref<out i32>
  }
  ostrel.class sym @Reader {
    %r = ostrel.port.output sym @r : i32
    %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                       #ostrel.step<child, @src : !ostrel.scoperef<@d::@Src>>]
    %up.o = ostrel.get_port %up, @o : !ostrel.scoperef<@d::@Src> -> !ostrel.portref<out i32>
    %v = ostrel.port.read %up.o : !ostrel.portref<out i32>
    ostrel.port.write %r, %v : !ostrel.portref<out i32>
  }
  ostrel.container sym @Top top_level {
    %src = ostrel.instance @src, <@d::@Src>
    %r1 = ostrel.instance @r1, <@d::@Reader>
    %r2 = ostrel.instance @r2, <@d::@Reader>
    %r3 = ostrel.instance @r3, <@d::@Reader>
  }
}

// -----

// One-step child paths and accesses in methods are left alone; a routed
// name already taken gets a suffix.

// CHECK-LABEL: ostrel.class sym @Mid
// CHECK:         ostrel.port.output sym @Mid.leaf.o_1 : i32
// CHECK-LABEL: ostrel.class sym @Top
// CHECK:         %[[ONE:.*]] = ostrel.path [#ostrel.step<child, @mid
// CHECK:         ostrel.get_port %[[ONE]], @Mid.leaf.o
ostrel.design @d {
  ostrel.class sym @Leaf {
    %o = ostrel.port.output sym @o : i32
    %c = arith.constant 1 : i32
    ostrel.port.write %o, %c : !ostrel.portref<out i32>
  }
  ostrel.class sym @Mid {
    %leaf = ostrel.instance @leaf, <@d::@Leaf>
    %taken = ostrel.port.output sym @Mid.leaf.o : i32
    %c = arith.constant 1 : i32
    ostrel.port.write %taken, %c : !ostrel.portref<out i32>
  }
  ostrel.class sym @Top {
    %mid = ostrel.instance @mid, <@d::@Mid>
    %one = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>]
    %one.o = ostrel.get_port %one, @Mid.leaf.o : !ostrel.scoperef<@d::@Mid> -> !ostrel.portref<out i32>
    %x = ostrel.port.read %one.o : !ostrel.portref<out i32>
    %p = ostrel.path [#ostrel.step<child, @mid : !ostrel.scoperef<@d::@Mid>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
    %p.o = ostrel.get_port %p, @o : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<out i32>
    %y = ostrel.port.read %p.o : !ostrel.portref<out i32>
  }
}

// -----

// A path through an instance of another design's unit is routed through
// that unit, which gets the port in its own design.

// CHECK-LABEL: ostrel.design @lib
// CHECK:         ostrel.class sym @M
// CHECK:           %[[IN:.*]] = ostrel.port.input sym @M.leaf.a : i8
// CHECK:           %[[A:.*]] = ostrel.get_port %leaf, @a
// CHECK:           %[[V:.*]] = ostrel.port.read %[[IN]]
// CHECK:           ostrel.port.write %[[A]], %[[V]]
// CHECK-LABEL: ostrel.design @d
// CHECK-NOT:     ostrel.path
// CHECK:         ostrel.get_port %m, @M.leaf.a : !ostrel.scoperef<@lib::@M> -> !ostrel.portref<in i8>
ostrel.design @lib {
  ostrel.class sym @Leaf {
    %a = ostrel.port.input sym @a : i8
  }
  ostrel.class sym @M {
    %leaf = ostrel.instance @leaf, <@lib::@Leaf>
  }
}
ostrel.design @d {
  ostrel.container sym @Top top_level {
    %c = arith.constant 0 : i8
    %m = ostrel.instance @m, <@lib::@M>
    %p = ostrel.path [#ostrel.step<child, @m : !ostrel.scoperef<@lib::@M>>,
                      #ostrel.step<child, @leaf : !ostrel.scoperef<@lib::@Leaf>>]
    %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@lib::@Leaf> -> !ostrel.portref<in i8>
    ostrel.port.write %p.a, %c : !ostrel.portref<in i8>
  }
}
