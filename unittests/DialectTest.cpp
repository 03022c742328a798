//===- DialectTest.cpp - Dialect, types, attributes, designs --------------===//

#include "brell/BrellDialect.h"
#include "ostrel/IR/OstrelOps.h"
#include "quon/QuonDialect.h"

#include "TestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringSet.h"

#include "gtest/gtest.h"

#include <thread>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

// Exercises the ostrel dialect from the bottom up: registration, enumerations, types, attributes,
// and the building and verifying of a design. Each test gets a fresh fixture, and the constructor
// loads the dialect into the base class's `context` before the body runs. Types and attributes are
// uniqued in that context, so many checks compare handles: equality means the two spellings led to
// one stored object. Tests of whole operations parse IR text or build it, then walk it or collect
// the verifier's messages as a string.
class DialectTest : public test::OstrelTest {
protected:
  // MLIR treats creating a type or operation of an unloaded dialect as a fatal error, and several
  // tests build them without parsing first, so loading cannot wait for a parse.
  DialectTest() { context.loadDialect<OstrelDialect>(); }
};

// `getLoadedDialect` only looks up and returns null for a dialect that is not loaded. A non-null
// answer for the siblings therefore means they were loaded before the body ran, although this
// fixture's constructor names OstrelDialect alone.
TEST_F(DialectTest, LoadingLoadsSiblingsOnce) {
  EXPECT_NE(context.getLoadedDialect<quon::QuonDialect>(), nullptr);
  EXPECT_NE(context.getLoadedDialect<brell::BrellDialect>(), nullptr);
  // A second load request has to return the same object, so pointers to the dialect taken earlier
  // stay good.
  auto *first = context.getLoadedDialect<OstrelDialect>();
  EXPECT_EQ(context.getOrLoadDialect<OstrelDialect>(), first);
}

TEST_F(DialectTest, EveryOperationIsRegistered) {
  std::vector<StringRef> expected = {"ostrel.sblock.return",
                                     "ostrel.call",
                                     "ostrel.class",
                                     "ostrel.container.instance",
                                     "ostrel.container",
                                     "ostrel.sblock.tamb",
                                     "ostrel.method.df",
                                     "ostrel.design",
                                     "ostrel.get_port",
                                     "ostrel.get_var",
                                     "ostrel.sblock.inline.begin",
                                     "ostrel.sblock.inline.end",
                                     "ostrel.port.input",
                                     "ostrel.wire.input",
                                     "ostrel.instance",
                                     "ostrel.sblock.isolated",
                                     "ostrel.method",
                                     "ostrel.port.output",
                                     "ostrel.wire.output",
                                     "ostrel.path",
                                     "ostrel.pipeline.header",
                                     "ostrel.port.read",
                                     "ostrel.port.write",
                                     "ostrel.return",
                                     "ostrel.sblock",
                                     "ostrel.var"};
  // The loop catches a missing name and the size comparison after it catches an extra one, which
  // together make the list exact. An operation added to the dialect needs an entry above.
  for (StringRef name : expected)
    EXPECT_TRUE(OperationName(name, &context).isRegistered()) << name.str();
  // Nothing else is registered under the dialect's name.
  EXPECT_EQ(context.getRegisteredOperationsByDialect("ostrel").size(),
            expected.size());
}

// Every declaration names its kind as tools show it to users; operations
// that declare nothing do not claim to.
TEST_F(DialectTest, DeclarationsNameTheirKind) {
  // The module needs at least one operation of each kind in the table below, or the final count
  // fails. `ostrel.port.read`, `ostrel.return` and the enclosing builtin module, which the walk
  // visits too, stand for operations that are not declarations.
  OwningOpRef<ModuleOp> module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %in = ostrel.port.input "in" sym @in : i32
        %out = ostrel.port.output sym @out : i32
        %w, %w.out = ostrel.wire.input @w : i32
        %v = ostrel.port.read %in : !ostrel.portref<in i32>
        %o = ostrel.wire.output @o, %v : i32
        ostrel.var @counter : memref<i32>
        ostrel.method @m()  -> () {
          ostrel.return
        }
        ostrel.method.df @df()  -> () {
          ostrel.return
        }
      }
      ostrel.container sym @C top_level {
        %a = ostrel.instance @a, <@top::@A>
        %c = ostrel.container.instance @c, <@top::@D>
      }
      ostrel.container sym @D {}
    }
  )mlir");
  ASSERT_TRUE(module);
  llvm::StringMap<StringRef> expected = {
      {"ostrel.design", "design"},
      {"ostrel.class", "class"},
      {"ostrel.container", "container"},
      {"ostrel.port.input", "input port"},
      {"ostrel.port.output", "output port"},
      {"ostrel.wire.input", "input wire"},
      {"ostrel.wire.output", "output wire"},
      {"ostrel.var", "variable"},
      {"ostrel.instance", "instance"},
      {"ostrel.container.instance", "container instance"},
      {"ostrel.method", "method"},
      {"ostrel.method.df", "dataflow method"}};
  llvm::StringSet<> seen;
  module->walk([&](Operation *op) {
    StringRef name = op->getName().getStringRef();
    auto decl = dyn_cast<DeclarationOpInterface>(op);
    auto it = expected.find(name);
    if (it == expected.end()) {
      EXPECT_FALSE(decl) << name.str();
      return;
    }
    seen.insert(name);
    // In a lambda, ASSERT returns from that call alone: it protects the next line from a null
    // interface, and the walk goes on to the next operation.
    ASSERT_TRUE(decl) << name.str();
    EXPECT_EQ(decl.getDeclarationKind(), it->second) << name.str();
  });
  // `seen` is a set of names, so the two containers count once. Equal sizes mean the walk met each
  // entry of the table; without this, a kind dropped from the module would go unchecked.
  EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(DialectTest, EnumerationConversions) {
  EXPECT_EQ(stringifyDirection(Direction::In), "in");
  EXPECT_EQ(stringifyDirection(Direction::Out), "out");
  // A value outside the enumeration, here 7, gives an empty string. In the other direction,
  // unknown input gives no value: names are case-sensitive, so "In" fails, and 2 is one past Out.
  EXPECT_EQ(stringifyDirection(static_cast<Direction>(7)), "");
  EXPECT_EQ(symbolizeDirection("out"), Direction::Out);
  EXPECT_FALSE(symbolizeDirection("In").has_value());
  EXPECT_EQ(symbolizeDirection(0u), Direction::In);
  EXPECT_FALSE(symbolizeDirection(2u).has_value());
  EXPECT_EQ(symbolizePathDirection("child"), PathDirection::Child);
  EXPECT_EQ(stringifyPathDirection(PathDirection::Parent), "parent");
}

TEST_F(DialectTest, EnumerationAttributesAreI32IntegerViews) {
  auto in = DirectionAttr::get(&context, Direction::In);
  EXPECT_TRUE(isa<IntegerAttr>(in));
  EXPECT_EQ(in.getValue(), Direction::In);
  Builder b(&context);
  // Each rejected attribute breaks one condition: 0 is a valid direction but has the wrong width,
  // while 2 has the right width but names no direction. The i32 value 1 meets both.
  EXPECT_FALSE(isa<DirectionAttr>(b.getI64IntegerAttr(0)));
  EXPECT_FALSE(isa<DirectionAttr>(b.getI32IntegerAttr(2)));
  EXPECT_TRUE(isa<DirectionAttr>(b.getI32IntegerAttr(1)));
  // The same i32 attribute also passes as a DirectionAttr above, so `isa` cannot tell which
  // enumeration an integer was meant for; the place that holds it has to.
  EXPECT_TRUE(isa<PathDirectionAttr>(b.getI32IntegerAttr(1)));
}

TEST_F(DialectTest, PathStepsAreUniqued) {
  Type scope = ScopeRefType::get(&context);
  auto child = FlatSymbolRefAttr::get(&context, "a");
  auto first = PathStepAttr::get(&context, PathDirection::Child, scope, child);
  auto second = PathStepAttr::get(&context, PathDirection::Child, scope, child);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.getType(), scope);
  EXPECT_EQ(first.getChild(), child);
}

TEST_F(DialectTest, PathStepCheckedGetRejectsBadSteps) {
  std::string message;
  // Returning success marks the diagnostic as handled, so it is not passed on to other handlers.
  // Each diagnostic overwrites `message`, which therefore holds the latest one.
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    message = diag.str();
    return success();
  });
  // The lambda needs a name because `function_ref` does not own what it refers to. Bound straight
  // to a temporary, `emitError` would dangle after its own declaration.
  auto emitErrorAtUnknown = [&] {
    return mlir::emitError(UnknownLoc::get(&context));
  };
  function_ref<InFlightDiagnostic()> emitError = emitErrorAtUnknown;
  Type scope = ScopeRefType::get(&context);
  FlatSymbolRefAttr noChild;
  EXPECT_FALSE(PathStepAttr::getChecked(emitError, &context,
                                        PathDirection::Child, scope, noChild));
  EXPECT_EQ(message, "ostrel.step 'child' must specify an instance name");
  // `getChecked` reports the error and returns a null attribute. This step has no child either,
  // but its direction is Parent and the message expected is the one about the i32 type.
  EXPECT_FALSE(
      PathStepAttr::getChecked(emitError, &context, PathDirection::Parent,
                               Type(IntegerType::get(&context, 32)), noChild));
  EXPECT_EQ(message, "ostrel.step type must be an !ostrel.scoperef type");
}

TEST_F(DialectTest, PortRefTypes) {
  Type i32 = IntegerType::get(&context, 32);
  auto in = PortRefType::get(&context, i32, Direction::In);
  EXPECT_EQ(in, PortRefType::get(&context, TypeAttr::get(i32), Direction::In));
  EXPECT_NE(in, PortRefType::get(&context, i32, Direction::Out));
  EXPECT_EQ(in.getPortType(), i32);
  EXPECT_EQ(in.getPortTypeAttr(), TypeAttr::get(i32));
  EXPECT_EQ(in.getDirection(), Direction::In);

  // A missing data type can be given as a null TypeAttr or a null Type, and both must reach the
  // same port reference. The getters then return null for both forms.
  auto untyped = PortRefType::get(&context, TypeAttr(), Direction::In);
  EXPECT_EQ(untyped, PortRefType::get(&context, Type(), Direction::In));
  EXPECT_FALSE(untyped.getPortType());
  EXPECT_FALSE(untyped.getPortTypeAttr());
}

TEST_F(DialectTest, ParsedTypesAreTheTypesTheirTextSpells) {
  // Bodies parsed before are answered without being read again: each text
  // must still give its own type, a body naming an alias the alias's
  // meaning in that file, and a bad body its error every time.
  auto parse = [&](StringRef text) { return mlir::parseType(text, &context); };
  Type i32 = IntegerType::get(&context, 32), i8 = IntegerType::get(&context, 8);
  auto ref = brell::InnerRefAttr::get(StringAttr::get(&context, "top"),
                                      StringAttr::get(&context, "A"));
  // Neighbouring texts differ in one part, the direction or the data type, so a remembered answer
  // found by too little of the text would show up as the wrong type. The second round asks for
  // texts already seen.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(parse("!ostrel.portref<in i32>"),
              PortRefType::get(&context, i32, Direction::In));
    EXPECT_EQ(parse("!ostrel.portref<out i32>"),
              PortRefType::get(&context, i32, Direction::Out));
    EXPECT_EQ(parse("!ostrel.portref<in i8>"),
              PortRefType::get(&context, i8, Direction::In));
    EXPECT_EQ(parse("!ostrel.scoperef<@top::@A>"),
              ScopeRefType::get(&context, ref));
    EXPECT_EQ(parse("!ostrel.scoperef"), ScopeRefType::get(&context));
  }
  // The body `<in !w>` is spelled alike in both modules, but `!w` is i8 in the first and i32 in
  // the second. Reusing the first module's answer would give the second read an i8 result.
  for (StringRef width : {"i8", "i32"}) {
    std::string text =
        ("!w = " + width +
         "\n"
         "ostrel.design @top {\n"
         "  ostrel.class sym @A {\n"
         "    %p = ostrel.port.input sym @p : !w\n"
         "    %v = ostrel.port.read %p : !ostrel.portref<in !w>\n"
         "  }\n"
         "}\n")
            .str();
    OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(text, &context);
    ASSERT_TRUE(module) << width.str();
    Type expected = parse(width);
    bool found = false;
    module->walk([&](PortReadOp read) {
      EXPECT_EQ(read.getResult().getType(), expected) << width.str();
      found = true;
    });
    // Without this, a walk that met no read would pass with nothing compared.
    EXPECT_TRUE(found);
  }
  for (int round = 0; round < 2; ++round)
    EXPECT_NE(
        collect([&] { EXPECT_FALSE(parse("!ostrel.portref<sideways i32>")); }),
        "");
}

TEST_F(DialectTest, OpaqueScopeReferences) {
  auto ref = brell::InnerRefAttr::get(StringAttr::get(&context, "A"),
                                      StringAttr::get(&context, "B"));
  EXPECT_TRUE(isOpaqueScopeRefType(ScopeRefType::get(&context)));
  EXPECT_FALSE(isOpaqueScopeRefType(ScopeRefType::get(&context, ref)));
  EXPECT_FALSE(isOpaqueScopeRefType(IntegerType::get(&context, 32)));
  EXPECT_EQ(ScopeRefType::get(&context, ref).getScopeRef(), ref);
}

TEST_F(DialectTest, SubElementReplacementKeepsShape) {
  Type opaque = ScopeRefType::get(&context);
  EXPECT_EQ(opaque.replaceImmediateSubElements({}, {}), opaque);

  Type i32 = IntegerType::get(&context, 32), i1 = IntegerType::get(&context, 1);
  Type port = PortRefType::get(&context, i32, Direction::Out);
  // The new type goes in the attribute list because the data type is held as a TypeAttr. The
  // direction is not a sub-element and must carry over: `out i32` becomes `out i1`.
  Type replaced = port.replaceImmediateSubElements({TypeAttr::get(i1)}, {});
  EXPECT_EQ(replaced, PortRefType::get(&context, i1, Direction::Out));

  // Walkers see a port reference's data type as a TypeAttr, and nothing
  // when there is none; replacing nothing keeps the null type.
  auto subElements = [](Type type) {
    SmallVector<Attribute> attrs;
    SmallVector<Type> types;
    type.walkImmediateSubElements([&](Attribute a) { attrs.push_back(a); },
                                  [&](Type t) { types.push_back(t); });
    EXPECT_TRUE(types.empty());
    return attrs;
  };
  EXPECT_EQ(subElements(port), SmallVector<Attribute>{TypeAttr::get(i32)});
  Type untyped = PortRefType::get(&context, Type(), Direction::Out);
  EXPECT_TRUE(subElements(untyped).empty());
  EXPECT_EQ(untyped.replaceImmediateSubElements({}, {}), untyped);
}

TEST_F(DialectTest, PlainInnerSymbolIsOneAttributeHoweverBuilt) {
  using brell::InnerSymAttr;
  using brell::InnerSymPropertiesAttr;
  auto name = StringAttr::get(&context, "x");
  auto prop = [&](uint64_t fieldID, StringRef visibility) {
    return InnerSymPropertiesAttr::get(&context, name, fieldID,
                                       StringAttr::get(&context, visibility));
  };
  // Plain means one public symbol on field 0. Building it from a name or from the equivalent
  // property list must give the same attribute, since otherwise equal symbols would compare
  // unequal.
  auto plain = InnerSymAttr::get(name);
  EXPECT_EQ(InnerSymAttr::get(&context, {prop(0, "public")}), plain);
  EXPECT_EQ(plain.getPlainSymName(), name);
  EXPECT_EQ(plain.getSymName(), name);
  EXPECT_FALSE(plain.getSymIfExists(1));
  EXPECT_EQ(plain.size(), 1u);
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain.getProps(), ArrayRef(prop(0, "public")));

  // Any other single symbol, and no symbol, keep their properties.
  for (InnerSymPropertiesAttr other : {prop(0, "private"), prop(1, "public")}) {
    auto sym = InnerSymAttr::get(&context, {other});
    EXPECT_NE(sym, plain);
    EXPECT_FALSE(sym.getPlainSymName());
    EXPECT_EQ(sym.getProps(), ArrayRef(other));
    EXPECT_EQ(sym.getSymIfExists(other.getFieldID()), name);
  }
  auto none = InnerSymAttr::get(&context, {});
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.getPlainSymName());
  EXPECT_FALSE(none.getSymName());

  // MLIR's walkers and replacers see the properties of a plain symbol too.
  SmallVector<Attribute> elements;
  plain.walkImmediateSubElements(
      [&](Attribute attr) { elements.push_back(attr); }, [](Type) {});
  EXPECT_EQ(elements, SmallVector<Attribute>{prop(0, "public")});
  // Replacement can cross the line between the two forms. Moving the symbol to field 1 makes it no
  // longer plain, and the next check goes back, where the result must equal the attribute built
  // from the name `y`.
  EXPECT_EQ(plain.replaceImmediateSubElements({prop(1, "public")}, {}),
            InnerSymAttr::get(&context, {prop(1, "public")}));
  auto y = StringAttr::get(&context, "y");
  EXPECT_EQ(
      InnerSymAttr::get(&context, {prop(1, "public")})
          .replaceImmediateSubElements({InnerSymPropertiesAttr::get(y)}, {}),
      InnerSymAttr::get(y));
}

TEST_F(DialectTest, PlainInnerSymbolPropertiesAreMadeOnceAcrossThreads) {
  auto name = StringAttr::get(&context, "shared");
  // Nothing asks for the properties before the threads start, so their first requests may overlap.
  auto sym = brell::InnerSymAttr::get(name);
  std::vector<Attribute> seen(8);
  std::vector<std::thread> threads;
  for (Attribute &slot : seen)
    threads.emplace_back([&] {
      // Each thread writes its own element of a vector that is never resized, so the slots need no
      // lock. If the size is not 1 the slot stays null, and the count below fails.
      ArrayRef<brell::InnerSymPropertiesAttr> props = sym.getProps();
      if (props.size() == 1)
        slot = props.front();
    });
  // Joining comes before `seen` is read, and also before the threads are destroyed, as destroying
  // a joinable `std::thread` ends the program.
  for (std::thread &thread : threads)
    thread.join();
  Attribute expected = brell::InnerSymPropertiesAttr::get(name);
  EXPECT_EQ(llvm::count(seen, expected), (long)seen.size());
}

TEST_F(DialectTest, DesignBuiltWithoutBlockFailsVerification) {
  OpBuilder builder(&context);
  auto module = ModuleOp::create(builder.getUnknownLoc());
  builder.setInsertionPointToEnd(module.getBody());
  // Building from a name alone leaves the region without a block, which the verifier rejects. One
  // empty block is enough to satisfy it, so a design needs no terminator.
  auto design = DesignOp::create(builder, builder.getUnknownLoc(), "d");
  EXPECT_EQ(design.getSymName(), "d");
  EXPECT_EQ(design.getBody().getBlocks().size(), 0u);
  EXPECT_NE(verifyAndCollect(module).find(
                "region #0 ('body') failed to verify constraint: region with "
                "1 blocks"),
            std::string::npos);
  design.getBody().emplaceBlock();
  EXPECT_EQ(verifyAndCollect(module), "");
  // `module` is a bare handle that owns nothing, so it has to be erased by hand, together with the
  // design inside it.
  module->erase();
}

TEST_F(DialectTest, DesignPropertiesAsAttribute) {
  OpBuilder builder(&context);
  DesignOp::Properties props;
  // With no property set the result is a null attribute rather than an empty dictionary, so
  // callers must check before casting.
  EXPECT_FALSE(DesignOp::getPropertiesAsAttr(&context, props));
  props.sym_name = builder.getStringAttr("d");
  auto dict = dyn_cast_or_null<DictionaryAttr>(
      DesignOp::getPropertiesAsAttr(&context, props));
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict.get("sym_name"), builder.getStringAttr("d"));
}

using DialectDeathTest = DialectTest;

TEST_F(DialectDeathTest, GenericBuilderWithWrongKindIsFatal) {
  Builder b(&context);
  // `sym_name` has to be a string; passing the integer 5 must stop the program while building,
  // before any verifier runs.
  expectGenericBuilderIsFatal<DesignOp>(
      b.getNamedAttr("sym_name", b.getI32IntegerAttr(5)));
}

} // namespace
