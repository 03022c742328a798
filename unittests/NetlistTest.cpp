//===- NetlistTest.cpp - The elaborated connections of a module -----------===//

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/Dialect/Arith/IR/Arith.h"

#include "gtest/gtest.h"

#include <string>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

class NetlistTest : public test::OstrelTest {
protected:
  NetlistTest() { context.loadDialect<OstrelDialect, arith::ArithDialect>(); }

  /// The `index`th `ostrel.get_port` of `port`, in walk order.
  static GetPortOp getAccess(ModuleOp module, StringRef port,
                             unsigned index = 0) {
    GetPortOp found;
    module.walk([&](GetPortOp access) {
      if (access.getPortSymbolAttr().getValue() == port && !index--)
        found = access;
    });
    return found;
  }
  /// The port or wire declaring `name`.
  static PortOpInterface getPort(ModuleOp module, StringRef name) {
    PortOpInterface found;
    module.walk([&](PortOpInterface port) {
      if (brell::InnerSymbolTable::getInnerSymbol(port).getValue() == name)
        found = port;
    });
    return found;
  }
  /// The kinds of a net's drivers, one letter each: (A)ccess, (W)ire
  /// operand, (P)lacement, a(B)ove.
  static std::string kinds(ArrayRef<NetEnd> ends) {
    std::string text;
    for (const NetEnd &end : ends)
      text += "AWPB"[static_cast<unsigned>(end.kind)];
    return text;
  }
};

// @Top reaches @a of @leaf inside @m twice by one path and once by another
// spelling of it; @M writes it through its instance. A child placed twice
// writes a port of its holder's other instance through a parent step; an
// output wire is written again.
constexpr StringLiteral kDesign = R"mlir(
  ostrel.design @d {
    ostrel.class sym @Leaf {
      %a = ostrel.port.input sym @a : i8
      %o = ostrel.port.output sym @o : i8
    }
    ostrel.class sym @M {
      %x = arith.constant 0 : i8
      %leaf = ostrel.instance @leaf, <@d::@Leaf>
      %leaf.a = ostrel.get_port %leaf, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
      ostrel.port.write %leaf.a, %x : !ostrel.portref<in i8>
      %w = ostrel.wire.output @w, %x : i8
      ostrel.port.write %w, %x : !ostrel.portref<out i8>
    }
    ostrel.class sym @Child {
      %x = arith.constant 0 : i8
      %up = ostrel.path [#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>,
                         #ostrel.step<child, @sink : !ostrel.scoperef<@d::@Leaf>>]
      %up.a = ostrel.get_port %up, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
      ostrel.port.write %up.a, %x : !ostrel.portref<in i8>
    }
    ostrel.container sym @Top top_level {
      %y = arith.constant 1 : i8
      %m = ostrel.instance @m, <@d::@M>
      %sink = ostrel.instance @sink, <@d::@Leaf>
      %c1 = ostrel.instance @c1, <@d::@Child>
      %c2 = ostrel.instance @c2, <@d::@Child>
      %p = ostrel.path [#ostrel.step<child, @m : !ostrel.scoperef<@d::@M>>,
                        #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
      %q = ostrel.path [#ostrel.step<child, @m : !ostrel.scoperef<@d::@M>>,
                        #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>,
                        #ostrel.step<parent : !ostrel.scoperef<@d::@M>>,
                        #ostrel.step<child, @leaf : !ostrel.scoperef<@d::@Leaf>>]
      %p.a = ostrel.get_port %p, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
      %q.a = ostrel.get_port %q, @a : !ostrel.scoperef<@d::@Leaf> -> !ostrel.portref<in i8>
      ostrel.port.write %p.a, %y : !ostrel.portref<in i8>
      %v = ostrel.port.read %q.a : !ostrel.portref<in i8>
    }
  }
)mlir";

TEST_F(NetlistTest, DriversMeetWhereRoutesEnd) {
  OwningOpRef<ModuleOp> module = parse(kDesign);
  ASSERT_TRUE(module);
  Netlist netlist(module->getOperation());

  // Both spellings of the path are one net of @Top, a route through @m.
  // Accesses of @a in walk order: @M's, @Child's, then @Top's two.
  Net *throughM = netlist.lookup(getAccess(*module, "a", 2));
  ASSERT_NE(throughM, nullptr);
  EXPECT_EQ(throughM, netlist.lookup(getAccess(*module, "a", 3)));
  EXPECT_EQ(netlist.getDisplayName(throughM->getRoute()), "@m.leaf.a");
  EXPECT_FALSE(throughM->isChildPort());
  EXPECT_EQ(kinds(throughM->getDrivers()), "A");
  EXPECT_EQ(kinds(throughM->getReaders()), "A");
  EXPECT_TRUE(netlist.needsRouting());

  // In @M, @leaf's @a is written by @M and from above: two drivers, and a
  // routed port of @M.
  Net *leafA = netlist.lookup(getAccess(*module, "a", 0));
  ASSERT_NE(leafA, nullptr);
  EXPECT_TRUE(leafA->isChildPort());
  EXPECT_TRUE(leafA->isFromAbove());
  EXPECT_TRUE(leafA->isRoutedPort());
  EXPECT_EQ(leafA->getPort(), getPort(*module, "a"));
  EXPECT_EQ(kinds(leafA->getDrivers()), "AB");
  ASSERT_EQ(leafA->getAboveSources().size(), 1u);
  EXPECT_EQ(leafA->getAboveSources().front(), throughM);

  // The output wire: its operand and the write.
  Net *wire = netlist.lookup(getPort(*module, "w").getPort());
  ASSERT_NE(wire, nullptr);
  EXPECT_TRUE(wire->isOwn());
  EXPECT_EQ(kinds(wire->getDrivers()), "WA");

  // @sink's @a in @Top: one driver per placement of @Child.
  Net *child = netlist.lookup(getAccess(*module, "a", 1));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->getRoute().parents, 1u);
  EXPECT_TRUE(child->isRoutedPort());
  const UnitNetlist &childUnit = child->getUnit();
  const UnitNetlist *top = netlist.lookup(
      netlist.getPlacements(childUnit.getNode()).front()->getParent());
  ASSERT_NE(top, nullptr);
  Net *sinkA = top->lookup({0, child->getRoute().chain});
  ASSERT_NE(sinkA, nullptr);
  EXPECT_TRUE(sinkA->isChildPort());
  EXPECT_EQ(kinds(sinkA->getDrivers()), "PP");
  EXPECT_EQ(sinkA->getDrivers()[0].other, child);
  EXPECT_TRUE(netlist.getRouteFaults().empty());
}

// The roots and the units they reach, children first; a cycle among the
// reached units fails, one among the others does not matter.
TEST_F(NetlistTest, RootsAndReachedUnits) {
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @d {
      ostrel.class sym @Leaf {}
      ostrel.class sym @Mid {
        %a = ostrel.instance @a, <@d::@Leaf>
      }
      ostrel.class sym @Top {
        %m = ostrel.instance @m, <@d::@Mid>
        %l = ostrel.instance @l, <@e::@Far>
      }
    }
    ostrel.design @e {
      ostrel.class sym @Far {}
      ostrel.class sym @Loop {
        %s = ostrel.instance @s, <@e::@Loop>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  Netlist netlist(module->getOperation());
  auto names = [](ArrayRef<InstanceGraphNode *> nodes) {
    std::string text;
    for (InstanceGraphNode *node : nodes)
      (text += text.empty() ? "" : " ") += node->getInnerName().getValue();
    return text;
  };
  // @Far is placed by another design only: a root of its own.
  EXPECT_EQ(names(netlist.getRoots()), "Top Far");
  FailureOr<SmallVector<InstanceGraphNode *>> reached =
      netlist.getReachedUnits(netlist.getRoots().take_front(1));
  ASSERT_TRUE(succeeded(reached));
  EXPECT_EQ(names(*reached), "Leaf Mid Far Top");

  const InstanceGraph &e = *netlist.getDesigns().getGraphs()[1];
  InstanceGraphNode *loop = e.getNodes()[1];
  EXPECT_TRUE(failed(netlist.getReachedUnits({loop})));
}

} // namespace
