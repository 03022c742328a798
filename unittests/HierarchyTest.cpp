//===- HierarchyTest.cpp - Classes, containers, instances, paths ----------===//

#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/SymbolTable.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "gtest/gtest.h"

#include <set>
#include <string>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

// Exercises Ostrel designs from text or builders: scope lookup, naming, reference resolution,
// verification, printing and symbol renaming. Apart from the builder, property and death tests, a
// test parses a design, finds an operation by inner name or kind, then queries it directly or
// through an interface it is cast to. Several tests parse the same design text into a module of
// their own, so one that edits its module leaves the others alone. The fixture's constructor sets
// up the context before any test body parses or builds.
class HierarchyTest : public test::OstrelTest {
protected:
  HierarchyTest() {
    // Builders need the dialect loaded already; unlike the parser, they do not load one on demand.
    context.loadDialect<OstrelDialect>();
    // The shared design holds an operation of the unregistered `test` dialect, which the parser
    // rejects without this.
    context.allowUnregisteredDialects();
  }
};

// @User is the scope under test. It has a display name, "shown", that differs from its inner name,
// while @Adder and @Core have none. @deep sits in the region of an unregistered operation, so it
// is inside @User without being its direct child.
constexpr StringLiteral kDesign = R"mlir(
  ostrel.design @top {
    ostrel.class sym @Adder {}
    ostrel.container sym @Core {}
    ostrel.class "shown" sym @User {
      %adder = ostrel.instance @adder, <@top::@Adder>
      ostrel.container sym @Nested {}
      "test.region"() ({
        %deep = ostrel.instance @deep, <@top::@Adder>
      }) : () -> ()
      %again = ostrel.container.instance @adder2, <@top::@Core>
    }
  }
)mlir";

TEST_F(HierarchyTest, ScopeLookupsFindDirectChildrenOnly) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  auto user = findByInnerName<ClassOp>(*module, "User");
  ASSERT_TRUE(user);
  auto scope = cast<ScopeOpInterface>(user.getOperation());

  struct Case {
    StringRef name;
    StringRef expectedOp; // empty: nothing found
  };
  // The last three names miss for different reasons: "deep" is one region too far down, "missing"
  // is defined nowhere, and "User" is the scope itself, not one of its children.
  for (Case c :
       {Case{"adder", "ostrel.instance"}, Case{"Nested", "ostrel.container"},
        Case{"adder2", "ostrel.container.instance"}, Case{"deep", ""},
        Case{"missing", ""}, Case{"User", ""}}) {
    Operation *found = scope.lookupInnerSym(c.name);
    if (c.expectedOp.empty()) {
      EXPECT_EQ(found, nullptr) << c.name.str();
      continue;
    }
    // This has to stop the test, since the next check dereferences the result.
    ASSERT_NE(found, nullptr) << c.name.str();
    EXPECT_EQ(found->getName().getStringRef(), c.expectedOp) << c.name.str();
  }
  // An instance is not a port.
  EXPECT_FALSE(scope.lookupPort("adder"));
  // The interface must give the same block as the concrete class, because lookups through either
  // are meant to see the same children.
  EXPECT_EQ(scope.getBodyBlock(), user.getBodyBlock());
  EXPECT_EQ(scope.getScopeName().getValue(), "User");
}

TEST_F(HierarchyTest, FirstDefinitionInBlockOrderWins) {
  // Lookups on an unverified body with a repeated name see the first one.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %x = ostrel.instance @x, <@top::@A>
        %y = ostrel.container.instance @x, <@top::@A>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  auto scope = cast<ScopeOpInterface>(
      findByInnerName<ClassOp>(*module, "A").getOperation());
  // The two operations named x differ in kind, so the kind tells which one was returned: the first
  // is an InstanceOp, the second a ContainerInstanceOp.
  EXPECT_TRUE(isa<InstanceOp>(scope.lookupInnerSym("x")));
}

TEST_F(HierarchyTest, NameHintsAndModuleNames) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  auto user = findByInnerName<ClassOp>(*module, "User");
  auto adder = findByInnerName<ClassOp>(*module, "Adder");
  auto core = findByInnerName<ContainerOp>(*module, "Core");

  auto named = cast<NamedInnerSymbolInterface>(user.getOperation());
  // The display name wins as a hint. @Adder has none, so its hint falls back to the inner name.
  EXPECT_EQ(named.getNameHint(), "shown");
  EXPECT_EQ(cast<NamedInnerSymbolInterface>(adder.getOperation()).getNameHint(),
            "Adder");

  // A class reports its display name to the instance graph, a container
  // its inner name.
  EXPECT_EQ(
      cast<igraph::ModuleOpInterface>(user.getOperation()).getModuleName(),
      "shown");
  EXPECT_EQ(
      cast<igraph::ModuleOpInterface>(core.getOperation()).getModuleName(),
      "Core");
  // A missing display name comes back as an empty optional, not as an empty string.
  EXPECT_EQ(user.getName(), std::optional<StringRef>("shown"));
  EXPECT_FALSE(adder.getName().has_value());
}

TEST_F(HierarchyTest, InnerRefsAndInstanceTargets) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  auto inst = findByInnerName<InstanceOp>(*module, "adder");
  auto containerInst = findByInnerName<ContainerInstanceOp>(*module, "adder2");
  ASSERT_TRUE(inst && containerInst);

  // An inner reference pairs the design's symbol with the operation's own name. The enclosing
  // class is not part of it: the instance inside @User is @top::@adder.
  auto ref =
      cast<brell::InnerSymbolOpInterface>(inst.getOperation()).getInnerRef();
  EXPECT_EQ(ref.getRoot().getValue(), "top");
  EXPECT_EQ(ref.getName().getValue(), "adder");

  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  ClassOp target = inst.getClass(ns);
  ASSERT_TRUE(target);
  EXPECT_EQ(target.getInnerSymAttr().getSymName().getValue(), "Adder");
  // The generic query must agree with the typed one and return the very same operation.
  EXPECT_EQ(inst.getReferencedModule(ns), target.getOperation());
  EXPECT_TRUE(containerInst.getContainer(ns));

  auto graphInst = cast<igraph::InstanceOpInterface>(inst.getOperation());
  EXPECT_EQ(graphInst.getInstanceName(), "adder");
  // This query takes no namespace and yields the target's name without its design, so @top::@Adder
  // gives "Adder".
  auto names = graphInst.getReferencedModuleNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Adder");
}

TEST_F(HierarchyTest, WrongKindOfTargetResolvesToNull) {
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.container sym @C {}
      ostrel.class sym @A {
        %a = ostrel.instance @a, <@top::@C>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  auto inst = findByInnerName<InstanceOp>(*module, "a");
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  // @top::@C does exist, but it is a container. The typed lookup answers null for it, so callers
  // must test the result even when the reference names something real.
  EXPECT_FALSE(inst.getClass(ns));
  EXPECT_EQ(inst.getReferencedModule(ns), nullptr);
}

TEST_F(HierarchyTest, BuildersMakeVerifiableUnits) {
  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  // Nothing owns this module, so the erase at the end frees it. The checks in between are EXPECTs,
  // which carry on after a failure and so still reach that erase.
  auto module = ModuleOp::create(loc);
  builder.setInsertionPointToEnd(module.getBody());
  auto design = DesignOp::create(builder, loc, "top");
  builder.setInsertionPointToEnd(&design.getBody().emplaceBlock());

  auto cls = ClassOp::create(
      builder, loc, brell::InnerSymAttr::get(builder.getStringAttr("A")),
      StringAttr());
  // A null name leaves the attribute unset.
  EXPECT_FALSE(cls.getNameAttr());
  // A class needs its body block before it verifies.
  EXPECT_NE(verifyAndCollect(module).find("region with 1 blocks"),
            std::string::npos);
  cls.getBody().emplaceBlock();

  // A container comes with its block.
  auto container = ContainerOp::create(builder, loc, "C", /*isTopLevel=*/true,
                                       builder.getStringAttr("shown"));
  EXPECT_TRUE(container.getIsTopLevel());
  EXPECT_EQ(container.getName(), std::optional<StringRef>("shown"));
  // False is stored as the absence of the attribute, so the attribute getter returns null.
  auto plain = ContainerOp::create(builder, loc, "D", false, StringAttr());
  EXPECT_FALSE(plain.getIsTopLevel());
  EXPECT_FALSE(plain.getIsTopLevelAttr());

  // The container operations above went into the design's block. From here on operations go into
  // the class, whose block had to be added first.
  builder.setInsertionPointToEnd(cls.getBodyBlock());
  auto target = brell::InnerRefAttr::get(builder.getStringAttr("top"),
                                         builder.getStringAttr("C"));
  auto inst = ContainerInstanceOp::create(
      builder, loc, brell::InnerSymAttr::get(builder.getStringAttr("c")),
      target);
  // No result type was passed: the builder derived it from the target, @top::@C.
  EXPECT_EQ(inst.getType(), ScopeRefType::get(&context, target));

  // Only the kind of the result type is verified.
  InstanceOp::create(builder, loc, ScopeRefType::get(&context),
                     brell::InnerSymAttr::get(builder.getStringAttr("a")),
                     brell::InnerRefAttr::get(builder.getStringAttr("top"),
                                              builder.getStringAttr("A")));

  auto step = PathStepAttr::get(&context, PathDirection::Child,
                                ScopeRefType::get(&context, target),
                                FlatSymbolRefAttr::get(&context, "c"));
  auto path = PathOp::create(builder, loc, builder.getArrayAttr({step}));
  // The path's type comes from its step as well. The single child step @c leads to a scope of type
  // @top::@C, and that becomes the result type.
  EXPECT_EQ(path.getType(), ScopeRefType::get(&context, target));

  EXPECT_EQ(verifyAndCollect(module), "");
  module->erase();
}

TEST_F(HierarchyTest, ClearingTheInnerSymbolFailsVerification) {
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  auto adder = findByInnerName<ClassOp>(*module, "Adder");
  // Setting a symbol attribute that holds no names removes the attribute instead of storing an
  // empty one, which is why the verifier then reports it as missing.
  cast<brell::InnerSymbolOpInterface>(adder.getOperation())
      .setInnerSymbolAttr(brell::InnerSymAttr::get(&context, {}));
  EXPECT_FALSE(adder.getInnerSymAttr());
  EXPECT_NE(verifyAndCollect(*module).find(
                "'ostrel.class' op requires attribute 'inner_sym'"),
            std::string::npos);
}

TEST_F(HierarchyTest, PropertiesAsAttributeAndInherentAccess) {
  ClassOp::Properties props;
  // With no property set the result is a null attribute, not an empty dictionary.
  EXPECT_FALSE(ClassOp::getPropertiesAsAttr(&context, props));

  Builder b(&context);
  props.name = b.getStringAttr("n");
  // A value of the wrong kind clears the property without an error: name held "n" and is null
  // after being given an integer.
  ClassOp::setInherentAttr(props, "name", b.getI32IntegerAttr(1));
  EXPECT_FALSE(props.name);

  // A dictionary without the required symbol leaves it unset.
  auto noSym =
      b.getDictionaryAttr({b.getNamedAttr("name", b.getStringAttr("n"))});
  // A missing symbol is no failure at this stage; the verifier is what reports it.
  EXPECT_TRUE(succeeded(ClassOp::setPropertiesFromAttr(props, noSym, nullptr)));
  EXPECT_FALSE(props.inner_sym);
  EXPECT_EQ(props.name, b.getStringAttr("n"));
}

// The name of %g is built from its scope %r and the port, and %r is read from %g, so following
// operands for a name would go round without end.
TEST_F(HierarchyTest, NamingStopsAtCycles) {
  // A port access and a read feeding each other: valid in a graph region
  // until references are checked, and printable all the same.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %r = ostrel.port.read %g : !ostrel.portref<in !ostrel.scoperef<@top::@A>>
        %g = ostrel.get_port %r, @p : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in !ostrel.scoperef<@top::@A>>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  std::string text;
  llvm::raw_string_ostream os(text);
  // Without this flag the printer verifies first and falls back to the generic form on failure,
  // which does not use the suggested value names checked below.
  module->print(os, OpPrintingFlags().assumeVerified());
  EXPECT_NE(text.find(".p.ref = ostrel.get_port"), std::string::npos) << text;
}

TEST_F(HierarchyTest, DesignsAreSymbolUsesOfTheirInnerReferences) {
  auto module = parse(R"mlir(
    ostrel.design @lib {
      ostrel.class sym @A {}
      ostrel.class sym @K {
        ostrel.method @m(%x: i32) -> i32 {
          ostrel.return %x : i32
        }
      }
    }
    ostrel.design @top {
      ostrel.class sym @Top attributes {note = !ostrel.scoperef<@lib::@A>} {
        %a = ostrel.instance @a, <@lib::@A>
        %p = ostrel.path [#ostrel.step<child, @a : !ostrel.scoperef<@lib::@A>>]
        ostrel.method @run(%s: !ostrel.scoperef<@lib::@A>, %x: i32) -> i32 {
          %r = ostrel.call <@lib::@m>(%x) : (i32) -> i32
          ostrel.return %r : i32
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  auto lib = SymbolTable::lookupNearestSymbolFrom<DesignOp>(
      *module, StringAttr::get(&context, "lib"));
  ASSERT_TRUE(lib);

  // Every attribute holding a reference into @lib is a use of it: properties
  // (instance target, path steps, callee, the method's function type) and
  // discardable attributes alike, nested in types and attributes.
  std::optional<SymbolTable::UseRange> uses =
      SymbolTable::getSymbolUses(lib, *module);
  // An empty optional means the uses could not be determined, which differs from finding none.
  ASSERT_TRUE(uses);
  // A multiset keeps duplicates, so an operation reported twice for one reference would fail the
  // comparison.
  std::multiset<std::string> users;
  for (const SymbolTable::SymbolUse &use : *uses)
    users.insert(use.getUser()->getName().getStringRef().str());
  EXPECT_EQ(users, (std::multiset<std::string>{
                       "ostrel.call", "ostrel.class", "ostrel.instance",
                       "ostrel.method", "ostrel.path"}));

  // Renaming the design through MLIR's symbol table rewrites those uses.
  SymbolTable symbols(*module);
  ASSERT_TRUE(succeeded(symbols.rename(lib, "core")));
  // Gives the design part of a scope reference type: "core" for @core::@A.
  auto rootOf = [](Type type) {
    return cast<ScopeRefType>(type).getScopeRef().getRoot().getValue();
  };
  auto top = findByInnerName<ClassOp>(*module, "Top");
  auto inst = findFirst<InstanceOp>(*module);
  auto path = findFirst<PathOp>(*module);
  // Found by name because the module has two methods, whereas it has one instance, one path and
  // one call.
  auto run = findByInnerName<MethodOp>(*module, "run");
  auto call = findFirst<CallOp>(*module);
  ASSERT_TRUE(top && inst && path && run && call);
  EXPECT_EQ(rootOf(top->getAttrOfType<TypeAttr>("note").getValue()), "core");
  EXPECT_EQ(inst.getTargetNameAttr().getRoot().getValue(), "core");
  // Only the root of the reference changes; the inner name stays.
  EXPECT_EQ(inst.getTargetNameAttr().getName().getValue(), "A");
  EXPECT_EQ(rootOf(cast<PathStepAttr>(path.getPath()[0]).getType()), "core");
  EXPECT_EQ(rootOf(run.getFunctionType().getInput(0)), "core");
  EXPECT_EQ(call.getCalleeAttr().getRoot().getValue(), "core");
  // This holds although value types still mention @lib, because the search for uses looks at
  // attributes.
  EXPECT_TRUE(SymbolTable::symbolKnownUseEmpty(StringAttr::get(&context, "lib"),
                                               *module));
  // MLIR's replacement leaves the types of values alone: the instance's
  // result and the method's entry block argument still name @lib.
  EXPECT_EQ(rootOf(inst.getResult().getType()), "lib");
  // The function type now says @core while the entry argument says @lib, so code that renames a
  // design this way must update value types itself.
  EXPECT_EQ(rootOf(run.getBody().getArgument(0).getType()), "lib");
}

using HierarchyDeathTest = HierarchyTest;

// GoogleTest runs suites whose names end in DeathTest before the others; the alias gives this one
// the same fixture.
TEST_F(HierarchyDeathTest, GenericClassBuilderWithWrongKindIsFatal) {
  Builder b(&context);
  // The name must be a string, so the integer 5 is the wrong kind. The generic builder aborts on
  // it, whereas setInherentAttr just clears the property.
  expectGenericBuilderIsFatal<ClassOp>(
      b.getNamedAttr("name", b.getI32IntegerAttr(5)));
}

} // namespace
