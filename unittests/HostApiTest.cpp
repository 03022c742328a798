//===- HostApiTest.cpp - What frontends build and query with --------------===//
//
// The helpers a frontend uses instead of its own walks and bookkeeping:
// fresh inner names from InnerSymbolNamespace, the children of a scope by
// kind, the one-walk DesignIndex (checked on a design of thousands of units
// to answer from what it built, not by scanning again), and the builders
// that create method and class bodies and a get_port from its port.
//
//===----------------------------------------------------------------------===//

#include "brell/InnerSymbolNamespace.h"
#include "ostrel/Analysis/DesignIndex.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"

#include "TestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"

#include "gtest/gtest.h"

#include <string>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

class HostApiTest : public test::OstrelTest {
public:
  HostApiTest() { context.loadDialect<OstrelDialect>(); }

  /// The inner names of `range`'s operations, in order.
  template <typename RangeT> static std::vector<std::string> names(RangeT r) {
    std::vector<std::string> out;
    for (auto op : r)
      out.push_back(
          brell::InnerSymbolTable::getInnerSymbol(op.getOperation()).str());
    return out;
  }

  /// A module holding an empty design `name`; `builder` is left at the
  /// start of the design's body.
  static OwningOpRef<ModuleOp> createDesign(OpBuilder &builder,
                                            StringRef name) {
    Location loc = builder.getUnknownLoc();
    OwningOpRef<ModuleOp> module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
    auto design = DesignOp::create(builder, loc, builder.getStringAttr(name));
    builder.setInsertionPointToStart(&design.getBody().emplaceBlock());
    return module;
  }

  static std::string print(Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    op->print(os);
    return text;
  }
};

using Names = std::vector<std::string>;

//===----------------------------------------------------------------------===//
// InnerSymbolNamespace
//===----------------------------------------------------------------------===//

TEST_F(HostApiTest, NamespaceHandsOutFreshNamesByItsRule) {
  // Taken: clk, clk_0 and, on field 1 of a variable, clk_2; a name in
  // another design does not count.
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @clk {
        %p = ostrel.port.input sym @clk_0 : i1
        ostrel.var [<@v, 0, public>, <@clk_2, 1, public>] : memref<i1>
      }
    }
    ostrel.design @other {
      ostrel.class sym @rst {}
    }
  )mlir");
  ASSERT_TRUE(module);
  brell::InnerSymbolNamespace ns(findFirst<DesignOp>(*module));
  EXPECT_TRUE(ns.contains("clk_2"));
  EXPECT_FALSE(ns.contains("rst"));

  // Each request: base, expected name.
  const std::pair<const char *, const char *> requests[] = {
      {"clk", "clk_1"},     // clk and clk_0 are taken
      {"clk", "clk_3"},     // clk_2 is taken on another field
      {"clk", "clk_4"},     //
      {"rst", "rst"},       // free here, whatever other designs hold
      {"rst", "rst_0"},     //
      {"clk_1", "clk_1_0"}, // a handed-out name is taken like any other
      {"v", "v_0"},         //
  };
  for (auto [base, expected] : requests)
    EXPECT_EQ(ns.newName(base).getValue(), expected) << "base " << base;

  // A name announced by the frontend is skipped, and announcing twice says
  // so.
  EXPECT_TRUE(ns.add("x_0"));
  EXPECT_FALSE(ns.add("x_0"));
  EXPECT_EQ(ns.newName("x").getValue(), "x");
  EXPECT_EQ(ns.newName("x").getValue(), "x_1");

  // Thousands of requests for one base give distinct names in order.
  brell::InnerSymbolNamespace fresh(&context);
  EXPECT_EQ(fresh.newName("n").getValue(), "n");
  for (unsigned i = 0; i < 5000; ++i)
    ASSERT_EQ(fresh.newName("n").getValue(), "n_" + std::to_string(i));
}

//===----------------------------------------------------------------------===//
// Children of a scope
//===----------------------------------------------------------------------===//

TEST_F(HostApiTest, ScopeChildrenByKind) {
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {}
      ostrel.container sym @C {}
      ostrel.class sym @B {
        %a = ostrel.port.input sym @a : i32
        %w, %w.out = ostrel.wire.input @w : i32
        ostrel.var @v : memref<i32>
        %i = ostrel.instance @i, <@top::@A>
        %q = ostrel.port.output sym @q : i32
        %o = ostrel.wire.output @o, %w.out : i32
        %c = ostrel.container.instance @c, <@top::@C>
        ostrel.method @m()  -> () {
          ostrel.return
        }
        ostrel.method.df @df()  -> () {
          ostrel.return
        }
        ostrel.var @u : memref<i1>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  auto scope = cast<ScopeOpInterface>(
      findByInnerName<ClassOp>(*module, "B").getOperation());
  EXPECT_EQ(names(getPorts(scope)), (Names{"a", "q"}));
  EXPECT_EQ(names(getWires(scope)), (Names{"w", "o"}));
  EXPECT_EQ(names(getVariables(scope)), (Names{"v", "u"}));
  EXPECT_EQ(names(getInstances(scope)), (Names{"i", "c"}));
  EXPECT_EQ(names(getMethods(scope)), (Names{"m", "df"}));

  // An empty body, and a scope built without its block.
  auto empty = cast<ScopeOpInterface>(
      findByInnerName<ClassOp>(*module, "A").getOperation());
  EXPECT_TRUE(getPorts(empty).empty());
  OpBuilder builder(&context);
  OwningOpRef<ClassOp> bodiless = ClassOp::create(
      builder, builder.getUnknownLoc(),
      brell::InnerSymAttr::get(builder.getStringAttr("X")), StringAttr());
  auto bodilessScope = cast<ScopeOpInterface>(bodiless->getOperation());
  EXPECT_TRUE(getPorts(bodilessScope).empty());
  EXPECT_TRUE(getMethods(bodilessScope).empty());
}

//===----------------------------------------------------------------------===//
// DesignIndex
//===----------------------------------------------------------------------===//

/// A design of `numUnits` classes `U<i>`, each with an input port `p<i>`,
/// and a container `Top` holding two instances of each class and an access
/// of each instance's port; plus a second design whose instance of `U0`
/// reaches into the first one.
static OwningOpRef<ModuleOp> buildWideDesign(MLIRContext &context,
                                             unsigned numUnits) {
  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  OwningOpRef<ModuleOp> module = HostApiTest::createDesign(builder, "top");
  auto design = cast<DesignOp>(builder.getBlock()->getParentOp());
  brell::InnerSymbolNamespace names(design);
  SmallVector<ClassOp> units;
  SmallVector<InputPortOp> ports;
  for (unsigned i = 0; i < numUnits; ++i) {
    OpBuilder::InsertionGuard guard(builder);
    std::string index = std::to_string(i);
    auto unit =
        ClassOp::create(builder, loc, names.newName("U" + index), StringAttr());
    builder.setInsertionPointToStart(&unit.getBody().front());
    ports.push_back(InputPortOp::create(
        builder, loc, brell::InnerSymAttr::get(names.newName("p" + index)),
        builder.getI32Type(), StringAttr()));
    units.push_back(unit);
  }
  auto top = ContainerOp::create(builder, loc, names.newName("Top"),
                                 /*isTopLevel=*/true, StringAttr());
  builder.setInsertionPointToStart(&top.getBody().front());
  for (unsigned i = 0; i < numUnits; ++i)
    for (unsigned copy = 0; copy < 2; ++copy) {
      auto instance = InstanceOp::create(
          builder, loc, brell::InnerSymAttr::get(names.newName("inst")),
          brell::InnerRefAttr::get(design.getSymNameAttr(),
                                   units[i].getInnerSymAttr().getSymName()));
      GetPortOp::create(builder, loc, instance.getResult(),
                        cast<PortOpInterface>(ports[i].getOperation()));
    }

  builder.setInsertionPointToEnd(module->getBody());
  auto other = DesignOp::create(builder, loc, builder.getStringAttr("other"));
  builder.setInsertionPointToStart(&other.getBody().emplaceBlock());
  auto outside = ContainerOp::create(builder, loc, "Outside",
                                     /*isTopLevel=*/false, StringAttr());
  builder.setInsertionPointToStart(&outside.getBody().front());
  auto instance = InstanceOp::create(
      builder, loc, brell::InnerSymAttr::get(builder.getStringAttr("u0")),
      brell::InnerRefAttr::get(design.getSymNameAttr(),
                               builder.getStringAttr("U0")));
  GetPortOp::create(builder, loc, instance.getResult(),
                    cast<PortOpInterface>(ports[0].getOperation()));
  return module;
}

TEST_F(HostApiTest, DesignIndexAnswersFromOneWalk) {
  constexpr unsigned numUnits = 3000;
  OwningOpRef<ModuleOp> module = buildWideDesign(context, numUnits);
  ASSERT_TRUE(succeeded(verify(*module)));
  auto design = findFirst<DesignOp>(*module);
  DesignIndex index(design);

  for (unsigned i = 0; i < numUnits; ++i) {
    std::string suffix = std::to_string(i);
    ScopeOpInterface unit = index.lookupUnit("U" + suffix);
    ASSERT_TRUE(unit) << i;
    ArrayRef<igraph::InstanceOpInterface> instances =
        index.getInstancesOf(unit);
    ASSERT_EQ(instances.size(), 2u) << i;
    auto port = cast<PortOpInterface>(
        index.lookup(StringAttr::get(&context, "p" + suffix)));
    ArrayRef<GetPortOp> accesses = index.getPortAccesses(port);
    ASSERT_EQ(accesses.size(), 2u) << i;
    // Each access goes through one of the unit's instances.
    for (GetPortOp access : accesses)
      EXPECT_TRUE(llvm::is_contained(instances,
                                     cast<igraph::InstanceOpInterface>(
                                         access.getScope().getDefiningOp())));
  }
  // A port's name is no unit; an unknown name is nothing.
  EXPECT_FALSE(index.lookupUnit("p0"));
  EXPECT_FALSE(index.lookup("nothing"));
  EXPECT_TRUE(index.lookupUnit("Top"));

  // The index is a snapshot: a new instance and access of U0 are not seen
  // by it, which a query that scanned the design would have found. A new
  // index sees them.
  ScopeOpInterface u0 = index.lookupUnit("U0");
  auto p0 = cast<PortOpInterface>(index.lookup("p0"));
  auto top = cast<ContainerOp>(index.lookupUnit("Top").getOperation());
  auto builder = OpBuilder::atBlockEnd(&top.getBody().front());
  auto extra = InstanceOp::create(
      builder, builder.getUnknownLoc(),
      brell::InnerSymAttr::get(builder.getStringAttr("extra")),
      brell::InnerRefAttr::get(design.getSymNameAttr(),
                               builder.getStringAttr("U0")));
  GetPortOp::create(builder, builder.getUnknownLoc(), extra.getResult(), p0);
  EXPECT_EQ(index.getInstancesOf(u0).size(), 2u);
  EXPECT_EQ(index.getPortAccesses(p0).size(), 2u);
  DesignIndex rebuilt(design);
  EXPECT_EQ(rebuilt.getInstancesOf(u0).size(), 3u);
  EXPECT_EQ(rebuilt.getPortAccesses(p0).size(), 3u);

  // The other design's access of U0's port counts in that design's index.
  DesignIndex other(cast<DesignOp>(design->getNextNode()));
  EXPECT_EQ(other.getInstancesOf(u0).size(), 1u);
  EXPECT_EQ(other.getPortAccesses(p0).size(), 1u);
  EXPECT_FALSE(other.lookupUnit("U0"));
}

TEST_F(HostApiTest, DesignIndexSkipsWhatDoesNotResolve) {
  // Opaque scopes, missing ports and missing targets resolve to nothing;
  // a name defined twice resolves to neither definition.
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %in = ostrel.port.input sym @in : i32
      }
      ostrel.class sym @twice {}
      ostrel.class sym @twice {}
      ostrel.container sym @C {
        %a = ostrel.instance @a, <@top::@A>
        %x = ostrel.instance @x, <@top::@Missing>
        %p = ostrel.get_port %a, @nope : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
        %q = ostrel.get_port %x, @in : !ostrel.scoperef<@top::@Missing> -> !ostrel.portref<in i32>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  DesignIndex index(findFirst<DesignOp>(*module));
  ScopeOpInterface a = index.lookupUnit("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(index.getInstancesOf(a).size(), 1u);
  EXPECT_TRUE(index.getPortAccesses(*getPorts(a).begin()).empty());
  EXPECT_FALSE(index.lookupUnit("twice"));
}

//===----------------------------------------------------------------------===//
// Builders
//===----------------------------------------------------------------------===//

TEST_F(HostApiTest, BuildersCreateBodiesAndResolvedAccesses) {
  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  OwningOpRef<ModuleOp> module = createDesign(builder, "d");
  auto design = cast<DesignOp>(builder.getBlock()->getParentOp());
  brell::InnerSymbolNamespace names(design);
  Type i1 = builder.getI1Type(), i32 = builder.getI32Type();

  // The class builder creates the body. Both ports show the display name
  // "clk"; their inner names are made unique.
  auto unit = ClassOp::create(builder, loc, names.newName("Unit"),
                              builder.getStringAttr("unit"));
  ASSERT_EQ(unit.getBody().getBlocks().size(), 1u);
  builder.setInsertionPointToStart(&unit.getBody().front());
  SmallVector<PortOpInterface> ports;
  for (unsigned i = 0; i < 2; ++i)
    ports.push_back(cast<PortOpInterface>(
        InputPortOp::create(builder, loc,
                            brell::InnerSymAttr::get(names.newName("clk")), i1,
                            builder.getStringAttr("clk"))
            .getOperation()));
  ports.push_back(cast<PortOpInterface>(
      OutputPortOp::create(builder, loc,
                           brell::InnerSymAttr::get(names.newName("q")), i32,
                           StringAttr())
          .getOperation()));

  // The method builders create the entry block with named arguments.
  auto add = MethodOp::create(builder, loc, names.newName("add"),
                              builder.getFunctionType({i32, i32}, {i32}),
                              ArrayRef<StringRef>{"a", "b"});
  ASSERT_EQ(add.getBody().front().getNumArguments(), 2u);
  {
    OpBuilder::InsertionGuard guard(builder);
    builder.setInsertionPointToEnd(&add.getBody().front());
    ReturnOp::create(builder, loc, add.getBody().getArgument(0));
  }
  auto step = DataflowMethodOp::create(builder, loc, names.newName("step"),
                                       builder.getFunctionType({i32}, {i32}),
                                       ArrayRef<StringRef>{"x"});
  {
    OpBuilder::InsertionGuard guard(builder);
    builder.setInsertionPointToEnd(&step.getBody().front());
    ReturnOp::create(builder, loc, step.getBody().getArgument(0));
  }

  // The access builder takes the name, type and direction from the port.
  builder.setInsertionPointAfter(unit);
  auto top = ContainerOp::create(builder, loc, names.newName("Top"),
                                 /*isTopLevel=*/true, StringAttr());
  builder.setInsertionPointToStart(&top.getBody().front());
  auto instance = InstanceOp::create(
      builder, loc, brell::InnerSymAttr::get(names.newName("unit")),
      brell::InnerRefAttr::get(design.getSymNameAttr(),
                               unit.getInnerSymAttr().getSymName()));
  for (PortOpInterface port : ports)
    GetPortOp::create(builder, loc, instance.getResult(), port);

  EXPECT_EQ(verifyAndCollect(*module), "");
  EXPECT_EQ(print(*module), R"mlir(module {
  ostrel.design @d {
    ostrel.class "unit" sym @Unit {
      %clk = ostrel.port.input "clk" sym @clk : i1
      %clk_0 = ostrel.port.input "clk" sym @clk_0 : i1
      %q = ostrel.port.output sym @q : i32
      ostrel.method @add(%a: i32, %b: i32)  -> i32 {
        ostrel.return %a : i32
      }
      ostrel.method.df @step(%x: i32)  -> i32 {
        ostrel.return %x : i32
      }
    }
    ostrel.container sym @Top top_level {
      %unit = ostrel.instance @unit, <@d::@Unit>
      %unit.clk.ref = ostrel.get_port %unit, @clk : !ostrel.scoperef<@d::@Unit> -> !ostrel.portref<in i1>
      %unit.clk_0.ref = ostrel.get_port %unit, @clk_0 : !ostrel.scoperef<@d::@Unit> -> !ostrel.portref<in i1>
      %unit.q.ref = ostrel.get_port %unit, @q : !ostrel.scoperef<@d::@Unit> -> !ostrel.portref<out i32>
    }
  }
}
)mlir");
}

} // namespace
