//===- InstanceGraphTest.cpp - The instance graph of a design -------------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/Pass/AnalysisManager.h"

#include "gtest/gtest.h"

#include <string>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

class InstanceGraphTest : public test::OstrelTest {
protected:
  InstanceGraphTest() { context.loadDialect<OstrelDialect>(); }

  /// The graph of the only design of `module`.
  static DesignOp getDesign(ModuleOp module) {
    return *module.getBody()->getOps<DesignOp>().begin();
  }

  /// The inner names of `nodes`, joined by spaces.
  static std::string names(ArrayRef<InstanceGraphNode *> nodes) {
    std::string joined;
    for (InstanceGraphNode *node : nodes) {
      if (!joined.empty())
        joined += ' ';
      joined += node->getInnerName().getValue();
    }
    return joined;
  }
};

// Leaf is used twice by Mid and once by Top; Loop1 and Loop2 instantiate
// each other, Self itself; Nested is a container inside Mid. The `Gone` and
// wrong-kind targets give no edge. Parsed without verification, since the
// cycles and the wrong kind would not verify.
constexpr StringLiteral kDesign = R"mlir(
  ostrel.design @d {
    ostrel.class sym @Leaf {}
    ostrel.class sym @Mid {
      %a = ostrel.instance @a, <@d::@Leaf>
      %b = ostrel.instance @b, <@d::@Leaf>
      ostrel.container sym @Nested {
        %c = ostrel.instance @c, <@d::@Leaf>
      }
      %gone = ostrel.instance @gone, <@d::@Gone>
    }
    ostrel.class sym @Loop1 {
      %l = ostrel.instance @l2, <@d::@Loop2>
    }
    ostrel.class sym @Loop2 {
      %l = ostrel.instance @l1, <@d::@Loop1>
    }
    ostrel.class sym @Self {
      %s = ostrel.instance @self, <@d::@Self>
    }
    ostrel.container sym @Top top_level {
      %m = ostrel.instance @m, <@d::@Mid>
      %leaf = ostrel.instance @leaf, <@d::@Leaf>
      %wrong = ostrel.container.instance @wrong, <@d::@Mid>
    }
  }
)mlir";

TEST_F(InstanceGraphTest, NodesEdgesAndQueries) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  InstanceGraph graph(getDesign(*module));

  EXPECT_EQ(names(graph.getNodes()), "Leaf Mid Nested Loop1 Loop2 Self Top");
  EXPECT_EQ(names(graph.getTopLevelContainers()), "Top");
  // Every instance is recorded in text order, resolved or not.
  ASSERT_EQ(graph.getInstances().size(), 10u);
  for (auto [index, record] : llvm::enumerate(graph.getInstances()))
    EXPECT_EQ(record->getIndex(), index);

  InstanceGraphNode *leaf = graph.lookup(StringAttr::get(&context, "Leaf"));
  InstanceGraphNode *mid = graph.lookup(StringAttr::get(&context, "Mid"));
  InstanceGraphNode *nested = graph.lookup(StringAttr::get(&context, "Nested"));
  ASSERT_TRUE(leaf && mid && nested);
  EXPECT_EQ(graph.lookup(StringAttr::get(&context, "a")), nullptr)
      << "an instance is not a unit";
  EXPECT_EQ(graph.lookup(mid->getUnit()), mid);
  EXPECT_EQ(
      graph.lookup(brell::InnerRefAttr::get(StringAttr::get(&context, "d"),
                                            StringAttr::get(&context, "Mid"))),
      mid);
  EXPECT_EQ(
      graph.lookup(brell::InnerRefAttr::get(StringAttr::get(&context, "other"),
                                            StringAttr::get(&context, "Mid"))),
      nullptr)
      << "a reference into another design";

  // The nested container holds its own instance; Mid's unresolved one is
  // kept without a target.
  ASSERT_EQ(mid->getInstances().size(), 3u);
  EXPECT_EQ(mid->getInstances()[2]->getTarget(), nullptr);
  EXPECT_EQ(names(mid->getChildren()), "Leaf Leaf");
  EXPECT_EQ(names(nested->getChildren()), "Leaf");

  // Instances of Leaf in text order; its instantiators each once.
  std::string uses;
  for (InstanceRecord *record : graph.getInstancesOf(leaf))
    uses += record->getInstanceName().getValue().str() + " ";
  EXPECT_EQ(uses, "a b c leaf ");
  EXPECT_EQ(names(graph.getInstantiators(leaf)), "Mid Nested Top");
  // The container instance of a class is no edge.
  EXPECT_EQ(names(graph.getInstantiators(mid)), "Top");
}

TEST_F(InstanceGraphTest, PostOrderAndCycles) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  InstanceGraph graph(getDesign(*module));

  // Each unit comes after the units it instantiates, outside cycles.
  SmallVector<InstanceGraphNode *> order = graph.getPostOrder();
  ASSERT_EQ(order.size(), graph.getNodes().size());
  DenseMap<InstanceGraphNode *, unsigned> position;
  for (auto [index, node] : llvm::enumerate(order))
    position[node] = index;
  for (InstanceRecord *record : graph.getInstances()) {
    InstanceGraphNode *target = record->getTarget();
    StringRef parent = record->getParent()->getInnerName().getValue();
    if (target && !parent.starts_with("Loop") && parent != "Self")
      EXPECT_LT(position[target], position[record->getParent()])
          << record->getInstanceName().getValue().str();
  }

  EXPECT_EQ(graph.getSCCs().size(), 6u) << "Loop1 and Loop2 are one";
  std::vector<std::string> cycles;
  for (auto &component : graph.getCycles()) {
    SmallVector<InstanceGraphNode *> sorted(component);
    llvm::sort(sorted, [](InstanceGraphNode *a, InstanceGraphNode *b) {
      return a->getInnerName().getValue() < b->getInnerName().getValue();
    });
    cycles.push_back(names(sorted));
  }
  llvm::sort(cycles);
  EXPECT_EQ(cycles, (std::vector<std::string>{"Loop1 Loop2", "Self"}));
}

TEST_F(InstanceGraphTest, DeepChainNeedsNoRecursion) {
  // A chain deep enough to overflow the stack of a recursive walk.
  constexpr unsigned depth = 100000;
  std::string text = "ostrel.design @d {\n";
  for (unsigned i = 0; i < depth; ++i) {
    text += "ostrel.class sym @u" + std::to_string(i) + " {";
    if (i + 1 < depth)
      text += " %x = ostrel.instance @x" + std::to_string(i) + ", <@d::@u" +
              std::to_string(i + 1) + ">";
    text += " }\n";
  }
  text += "}\n";
  auto module = parse(text);
  ASSERT_TRUE(module);
  InstanceGraph graph(getDesign(*module));
  SmallVector<InstanceGraphNode *> order = graph.getPostOrder();
  ASSERT_EQ(order.size(), depth);
  EXPECT_EQ(order.front()->getInnerName().getValue(),
            "u" + std::to_string(depth - 1));
  EXPECT_EQ(order.back()->getInnerName().getValue(), "u0");
  EXPECT_TRUE(graph.getCycles().empty());
}

TEST_F(InstanceGraphTest, IsAnAnalysisOfADesign) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  DesignOp design = getDesign(*module);
  ModuleAnalysisManager moduleManager(design, /*passInstrumentor=*/nullptr);
  AnalysisManager manager = moduleManager;
  InstanceGraph &graph = manager.getAnalysis<InstanceGraph>();
  EXPECT_EQ(graph.getDesign(), design);
  // Cached: the same graph the second time.
  EXPECT_EQ(&manager.getAnalysis<InstanceGraph>(), &graph);

  // Built on anything but a design, the graph is empty.
  InstanceGraph empty(module->getOperation());
  EXPECT_FALSE(empty.getDesign());
  EXPECT_TRUE(empty.getNodes().empty());
}

// Two designs in one module: @app's body holds an instance outside every
// unit, @lib has no top-level container and is used only from @app, and
// @lib's @Adder instantiates @app's @Helper back.
constexpr StringLiteral kTwoDesigns = R"mlir(
  ostrel.design @lib {
    ostrel.class sym @Adder {
      %h = ostrel.instance @h, <@app::@Helper>
    }
    ostrel.class sym @Spare {}
  }
  ostrel.design @app {
    ostrel.container sym @Top top_level {
      %a = ostrel.instance @a, <@lib::@Adder>
    }
    ostrel.class sym @Helper {}
    ostrel.class sym @ByBody {}
    ostrel.class sym @Unreached {}
    %b = ostrel.instance @b, <@app::@ByBody>
  }
)mlir";

TEST_F(InstanceGraphTest, DesignBodyIsANode) {
  auto module = parse(kTwoDesigns);
  ASSERT_TRUE(module);
  DesignGraphs designs(module->getOperation());
  ASSERT_EQ(designs.getGraphs().size(), 2u);
  const InstanceGraph &app = *designs.getGraphs()[1];

  // The instance in the body is an edge from the design's node, which is no
  // unit: it is neither among the nodes nor in the post order.
  InstanceGraphNode *body = app.getDesignNode();
  EXPECT_TRUE(body->isDesignBody());
  EXPECT_EQ(body->getUnit(), app.getDesign().getOperation());
  EXPECT_FALSE(body->getInnerName());
  EXPECT_EQ(names(body->getChildren()), "ByBody");
  EXPECT_EQ(names(app.getNodes()), "Top Helper ByBody Unreached");
  EXPECT_EQ(app.getPostOrder().size(), app.getNodes().size());
  InstanceGraphNode *byBody = app.lookup(StringAttr::get(&context, "ByBody"));
  ASSERT_TRUE(byBody);
  ASSERT_EQ(app.getInstancesOf(byBody).size(), 1u);
  EXPECT_EQ(app.getInstancesOf(byBody)[0]->getParent(), body);

  // One table answers every inner name of the design, units or not.
  Operation *b = app.lookupSymbol(StringAttr::get(&context, "b"));
  ASSERT_TRUE(b);
  EXPECT_EQ(app.lookupInstance(b), app.getInstancesOf(byBody)[0]);
  EXPECT_EQ(app.getEnclosingNode(b), body);
}

TEST_F(InstanceGraphTest, DesignsAreJudgedTogether) {
  auto module = parse(kTwoDesigns);
  ASSERT_TRUE(module);
  DesignGraphs designs(module->getOperation());
  const InstanceGraph &lib = *designs.getGraphs()[0];
  const InstanceGraph &app = *designs.getGraphs()[1];

  // An instance reaching into another design is no edge of its graph, but
  // resolves through the graph's namespace to the unit of the other graph.
  InstanceRecord *a = app.getInstances()[0];
  EXPECT_EQ(a->getTarget(), nullptr);
  InstanceGraphNode *adder = lib.lookup(StringAttr::get(&context, "Adder"));
  ASSERT_TRUE(adder);
  EXPECT_EQ(
      designs.lookup(a->getInstance().getReferencedModule(app.getNamespace())),
      adder);
  EXPECT_EQ(designs.getGraphOf(adder->getUnit()), &lib);

  // @app's top-level container uses @Adder, and through it @Helper; the
  // body's instance uses @ByBody. Only @Spare and @Unreached are unused.
  EXPECT_EQ(names(findUnusedUnits(designs)), "Spare Unreached");
  // Judged alone, @lib has no top-level container: nothing is unused.
  DesignGraphs libAlone(lib.getDesign());
  EXPECT_TRUE(findUnusedUnits(libAlone).empty());
}

} // namespace
