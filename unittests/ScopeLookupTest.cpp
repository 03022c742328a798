//===- ScopeLookupTest.cpp - Scope lookups and namespaces -----------------===//
//
// InnerRefNamespace::lookupInnerSymIn applies the scope's rule (the first
// direct child with that field-0 inner name) to the candidates the design's
// table leaves. These cases check that the narrowing loses nothing, whatever
// the table holds: unique names, names defined twice, names defined deeper
// than the block, names defined only on another field. Then a host's own
// namespace operation, with brell's InnerRefNamespace trait, resolving
// references between the tables it holds.
//
//===----------------------------------------------------------------------===//

#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/SymbolTable.h"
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

//===----------------------------------------------------------------------===//
// A host's own inner-reference namespace
//===----------------------------------------------------------------------===//

/// An operation with the InnerRefNamespace trait, as a host would define
/// one: a block of inner-symbol tables that it verifies all at once.
class TestNamespaceOp
    : public Op<TestNamespaceOp, OpTrait::OneRegion, OpTrait::ZeroResults,
                OpTrait::ZeroOperands, OpTrait::SingleBlock,
                OpTrait::NoTerminator, OpTrait::SymbolTable,
                brell::OpTrait::InnerRefNamespace> {
public:
  using Op::Op;
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TestNamespaceOp)
  static StringRef getOperationName() { return "nstest.namespace"; }
  static ArrayRef<StringRef> getAttributeNames() { return {}; }
};

class NamespaceTestDialect : public Dialect {
public:
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(NamespaceTestDialect)
  explicit NamespaceTestDialect(MLIRContext *context)
      : Dialect(getDialectNamespace(), context,
                TypeID::get<NamespaceTestDialect>()) {
    addOperations<TestNamespaceOp>();
  }
  static StringRef getDialectNamespace() { return "nstest"; }
};

class NamespaceTraitTest : public test::OstrelTest {
protected:
  NamespaceTraitTest() {
    context.loadDialect<OstrelDialect, NamespaceTestDialect>();
  }

  /// The diagnostics of verifying `text`, which must parse.
  std::string verifyText(StringRef text) {
    OwningOpRef<ModuleOp> module = parse(text);
    EXPECT_TRUE(module);
    return module ? verifyAndCollect(*module) : std::string();
  }
};

TEST_F(NamespaceTraitTest, ResolvesReferencesBetweenItsTables) {
  EXPECT_EQ(verifyText(R"mlir(
    "nstest.namespace"() ({
      ostrel.design @lib {
        ostrel.class sym @Leaf {}
      }
      ostrel.design @top {
        ostrel.class sym @A {
          %l = ostrel.instance @l, <@lib::@Leaf>
        }
        ostrel.class sym @B {
          %a = ostrel.instance @a, <@top::@A>
        }
      }
    }) : () -> ()
  )mlir"),
            "");
}

TEST_F(NamespaceTraitTest, ResolvesOnlyInsideItself) {
  // A namespace is a scope of its own: the module's design outside it is
  // not found from inside. Bad references are reported in user order.
  EXPECT_EQ(verifyText(R"mlir(
    ostrel.design @outer {
      ostrel.class sym @O {}
    }
    "nstest.namespace"() ({
      ostrel.design @lib {
        ostrel.class sym @Leaf {
          %m = ostrel.instance @m, <@top::@Missing>
        }
      }
      ostrel.design @top {
        ostrel.class sym @A {
          %o = ostrel.instance @o, <@outer::@O>
          %l = ostrel.instance @l, <@lib::@Leaf>
        }
      }
    }) : () -> ()
  )mlir"),
            "'ostrel.instance' op '#brell.inner_ref<@top::@Missing>' does "
            "not exist\n"
            "'ostrel.instance' op '#brell.inner_ref<@outer::@O>' does not "
            "exist\n");
}

TEST_F(NamespaceTraitTest, ChecksEveryTableBeforeAnyUser) {
  // The tables are checked together, first: a redefinition in one leaves
  // the bad reference in the other unresolved and unreported, which a table
  // verifying its own users would report.
  EXPECT_EQ(verifyText(R"mlir(
    "nstest.namespace"() ({
      ostrel.design @a {
        ostrel.class sym @X {}
        ostrel.class sym @X {}
      }
      ostrel.design @b {
        ostrel.class sym @Y {
          %m = ostrel.instance @m, <@a::@Missing>
        }
      }
    }) : () -> ()
  )mlir"),
            "redefinition of inner symbol named 'X'\n");
}

} // namespace
