//===- ScopeLookupTest.cpp - Table-backed lookups of a block's children ---===//
//
// InnerRefNamespace::lookupInnerSymIn applies the scope's rule (the first
// direct child with that field-0 inner name) to the candidates the design's
// table leaves. These cases check that the narrowing loses nothing, whatever
// the table holds: unique names, names defined twice, names defined deeper
// than the block, names defined only on another field.
//
//===----------------------------------------------------------------------===//

#include "brell/InnerSymbolTable.h"
#include "ostrel/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/Parser/Parser.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

class ScopeLookupTest : public test::OstrelTest {
protected:
  ScopeLookupTest() { context.loadDialect<OstrelDialect>(); }

  static Block *bodyOf(ModuleOp module, StringRef scopeName) {
    Block *found = nullptr;
    module->walk([&](ScopeOpInterface scope) {
      if (StringAttr name = scope.getScopeName())
        if (name.getValue() == scopeName)
          found = scope.getBodyBlock();
    });
    return found;
  }

  /// Checks the table-backed lookup against the scan for every name.
  void expectSameAsScan(ModuleOp module, StringRef scopeName,
                        ArrayRef<StringRef> names) {
    brell::InnerSymbolTableCollection tables;
    brell::InnerRefNamespace ns(module, tables);
    Block *body = bodyOf(module, scopeName);
    ASSERT_TRUE(body);
    for (StringRef name : names) {
      StringAttr attr = StringAttr::get(&context, name);
      EXPECT_EQ(ns.lookupInnerSymIn(body, attr),
                ostrel::detail::lookupInnerSymInScope(body, name))
          << "scope " << scopeName.str() << ", name " << name.str();
    }
  }
};

TEST_F(ScopeLookupTest, AgreesWithTheScan) {
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {}
      ostrel.container sym @C {}
      ostrel.class sym @User {
        %a = ostrel.instance @a, <@top::@A>
        %b = ostrel.container.instance @b, <@top::@C>
        ostrel.container sym @nested {
          %deep = ostrel.instance @deep, <@top::@A>
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  // Direct children, a child's own child, a unit's name, an unknown name.
  SmallVector<StringRef> names = {"a", "b", "nested", "deep", "User", "none"};
  expectSameAsScan(*module, "User", names);
  expectSameAsScan(*module, "nested", names);

  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  Block *user = bodyOf(*module, "User");
  Operation *a = ns.lookupInnerSymIn(user, StringAttr::get(&context, "a"));
  ASSERT_TRUE(a);
  EXPECT_TRUE(isa<InstanceOp>(a));
  EXPECT_FALSE(ns.lookupInnerSymIn(user, StringAttr::get(&context, "deep")));
  EXPECT_FALSE(ns.lookupInnerSymIn(nullptr, StringAttr::get(&context, "a")));
  EXPECT_FALSE(ns.lookupInnerSymIn(user, StringAttr()));
}

TEST_F(ScopeLookupTest, NameDefinedTwiceGivesTheFirstInBlockOrder) {
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {}
      ostrel.class sym @User {
        %first = ostrel.instance @dup, <@top::@A>
        %second = ostrel.instance @dup, <@top::@A>
        %x = ostrel.instance @x, <@top::@A>
      }
      ostrel.class sym @Other {
        %x = ostrel.instance @x, <@top::@A>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  expectSameAsScan(*module, "User", {"dup", "x"});
  expectSameAsScan(*module, "Other", {"dup", "x"});

  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  Block *user = bodyOf(*module, "User");
  Operation *dup = ns.lookupInnerSymIn(user, StringAttr::get(&context, "dup"));
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup, &user->front());
  // `@x` is defined in both classes: each body finds its own.
  Block *other = bodyOf(*module, "Other");
  StringAttr x = StringAttr::get(&context, "x");
  EXPECT_EQ(ns.lookupInnerSymIn(other, x), &other->front());
  EXPECT_EQ(ns.lookupInnerSymIn(user, x), &user->back());
}

TEST_F(ScopeLookupTest, NameOnAnotherFieldIsNotFound) {
  // `@f` names field 1 of the instance, not the instance itself.
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {}
      ostrel.class sym @User {
        %a = ostrel.instance #brell.inner_sym<[<@f, 1, public>]>, <@top::@A>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  expectSameAsScan(*module, "User", {"f"});
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  EXPECT_FALSE(ns.lookupInnerSymIn(bodyOf(*module, "User"),
                                   StringAttr::get(&context, "f")));
}

TEST_F(ScopeLookupTest, BlockOutsideAnyTableIsScanned) {
  // A class outside a design has no enclosing table; the lookup still
  // answers, by scanning.
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.class sym @Loose {
      %a = ostrel.instance @a, <@top::@A>
    }
  )mlir");
  ASSERT_TRUE(module);
  expectSameAsScan(*module, "Loose", {"a", "b"});
}

} // namespace
