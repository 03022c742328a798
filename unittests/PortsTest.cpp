//===- PortsTest.cpp - Ports, wires, reads and writes, variables ----------===//

#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

// Builds or parses small designs and checks how port, wire, read, write and access operations
// infer their types, answer through their interfaces, resolve names and report errors. All tests
// share one context, with a builder and an unknown location made from it. Tests that build IR call
// makeClass first, because it sets the insertion point that later create calls append to; the
// others start from text. Diagnostics are gathered into a string, which a test searches for a
// fragment or compares with the empty string to show that nothing was reported.
class PortsTest : public test::OstrelTest {
protected:
  PortsTest() : builder(&context), loc(builder.getUnknownLoc()) {
    context.loadDialect<OstrelDialect, test::TokenTestDialect>();
    // The parsed texts use operations such as "test.region", "test.token" and "test.scope" that no
    // loaded dialect registers; without this the parser would reject them.
    context.allowUnregisteredDialects();
  }

  /// Parses and verifies `text`, returning the diagnostics.
  std::string parseAndCollect(StringRef text) {
    // The parsed module is dropped at once, so the text may well be invalid: only what the parser
    // and the verifier it runs afterwards report is kept.
    return collect([&] { (void)parseSourceString<ModuleOp>(text, &context); });
  }

  brell::InnerSymAttr sym(StringRef name) {
    return brell::InnerSymAttr::get(builder.getStringAttr(name));
  }

  /// A class in a design in a fresh module; the builder inserts into it.
  ClassOp makeClass(OwningOpRef<ModuleOp> &module) {
    // The module is stored in the caller's variable, which owns everything built here. The
    // returned class is only a handle into it and dangles once that variable goes away.
    module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
    auto design = DesignOp::create(builder, loc, "top");
    builder.setInsertionPointToEnd(&design.getBody().emplaceBlock());
    auto cls = ClassOp::create(builder, loc, sym("A"), StringAttr());
    // The insertion point stays at the end of the class body after the return, so operations a
    // test creates next land there in order.
    builder.setInsertionPointToEnd(&cls.getBody().emplaceBlock());
    return cls;
  }

  // Must stay declared before `loc`: members are initialised in declaration order, and `loc` is
  // obtained from the builder.
  OpBuilder builder;
  Location loc;
};

//===----------------------------------------------------------------------===//
// Builders, accessors and interfaces
//===----------------------------------------------------------------------===//

TEST_F(PortsTest, PortBuildersInferTheReferenceType) {
  OwningOpRef<ModuleOp> module;
  makeClass(module);
  Type i32 = builder.getI32Type();

  // Only the data type i32 is passed. The result type, an input reference to i32, has to come from
  // inference.
  auto in = InputPortOp::create(builder, loc, sym("a"), i32,
                                builder.getStringAttr("data"));
  EXPECT_EQ(in.getPort().getType(),
            PortRefType::get(&context, i32, Direction::In));
  // On the operation itself getType() gives the data type held in the `type` attribute, i32, while
  // getPort().getType() gives the reference type.
  EXPECT_EQ(in.getType(), i32);
  EXPECT_EQ(in.getPortDirection(), Direction::In);
  EXPECT_EQ(in.getName(), std::optional<StringRef>("data"));

  // A null name leaves the property unset; the hint is then the symbol.
  auto out = OutputPortOp::create(builder, loc, sym("q"), TypeAttr::get(i32),
                                  StringAttr());
  EXPECT_EQ(out.getPort().getType(),
            PortRefType::get(&context, i32, Direction::Out));
  EXPECT_FALSE(out.getNameAttr());
  EXPECT_EQ(OutputPortOp::getPortDirection(), Direction::Out);
  // The interface wraps the same operation as `out`, so the name changes made below through `out`
  // show up in its hint without a new cast.
  auto hint = cast<NamedInnerSymbolInterface>(out.getOperation());
  EXPECT_EQ(hint.getNameHint(), "q");
  out.setName(StringRef("shown"));
  EXPECT_EQ(hint.getNameHint(), "shown");
  // Setting nullopt removes the attribute altogether instead of leaving an empty string behind.
  out.setName(std::nullopt);
  EXPECT_FALSE(out.getNameAttr());

  // The explicit forms keep the given result type; the verifier compares it
  // with the inferred one.
  auto wrong = InputPortOp::create(
      builder, loc, PortRefType::get(&context, i32, Direction::Out), sym("b"),
      i32, StringAttr());
  // The builder does not correct the type it is given: an input port here carries an Out reference
  // until the verifier looks at it.
  EXPECT_EQ(wrong.getPort().getType().getDirection(), Direction::Out);
  std::string messages = collect([&] { (void)verify(*module); });
  EXPECT_NE(messages.find("are incompatible with return type(s)"),
            std::string::npos)
      << messages;
}

// Runs one port and two wires through the same interface. The port reports i32 as its port type,
// whereas each wire reports the type of its reference, such as the input reference to i32 for
// `wire`.
TEST_F(PortsTest, PortTypeIsTheDataTypeForPortsAndTheReferenceForWires) {
  OwningOpRef<ModuleOp> module;
  makeClass(module);
  Type i32 = builder.getI32Type();
  auto port = InputPortOp::create(builder, loc, sym("p"), i32, StringAttr());
  // This builder takes the symbol as a plain string attribute, "w", and wraps it into an inner
  // symbol itself; the check on getInnerSymAttr() below relies on that.
  auto wire = InputWireOp::create(builder, loc, builder.getStringAttr("w"), i32,
                                  builder.getStringAttr("d"));
  // The wire's second result, the i32 value. Its first result is the port reference, as the loop
  // below checks with getResult(0).
  Value value = wire.getOutput();
  // No type is passed: the i32 of `value` is what makes the result an output reference to i32.
  auto outWire =
      OutputWireOp::create(builder, loc, sym("o"), value, StringAttr());

  // The expected hints cover both sources. `wire` has the name "d", which wins over its symbol
  // "w", while `port` and `outWire` have null names and fall back to "p" and "o".
  struct Case {
    Operation *op;
    Type portType;
    StringRef hint;
  } cases[] = {
      {port, i32, "p"},
      {wire, PortRefType::get(&context, i32, Direction::In), "d"},
      {outWire, PortRefType::get(&context, i32, Direction::Out), "o"},
  };
  for (const Case &c : cases) {
    auto portOp = dyn_cast<PortOpInterface>(c.op);
    // Stops the test here, since the checks that follow would call through a null interface.
    ASSERT_TRUE(portOp) << c.hint.str();
    EXPECT_EQ(portOp.getPortType(), c.portType) << c.hint.str();
    EXPECT_EQ(portOp.getPort(), c.op->getResult(0)) << c.hint.str();
    EXPECT_EQ(portOp.getNameHint(), c.hint) << c.hint.str();
    auto symOp = cast<brell::InnerSymbolOpInterface>(c.op);
    // The inner symbol stands for the operation as a whole, not for one of its results, so there
    // is neither an index nor a target value, even for a wire with two results.
    EXPECT_FALSE(symOp.getTargetResultIndex().has_value()) << c.hint.str();
    EXPECT_FALSE(symOp.supportsPerFieldSymbols()) << c.hint.str();
    EXPECT_FALSE(symOp.getTargetResult()) << c.hint.str();
  }

  EXPECT_EQ(wire.getOutput().getType(), i32);
  EXPECT_EQ(wire.getInnerSymAttr().getSymName().getValue(), "w");
  EXPECT_EQ(outWire.getInput(), value);
  EXPECT_EQ(InputWireOp::getPortDirection(), Direction::In);
  EXPECT_EQ(OutputWireOp::getPortDirection(), Direction::Out);
  // The verifier's result is discarded because an empty string already means that no diagnostic
  // was emitted.
  EXPECT_EQ(collect([&] { (void)verify(*module); }), "");
}

TEST_F(PortsTest, ReadsWritesAndAccessesBuild) {
  OwningOpRef<ModuleOp> module;
  ClassOp cls = makeClass(module);
  Type i8 = builder.getI8Type();
  auto port = OutputPortOp::create(builder, loc, sym("q"), i8, StringAttr());
  // The read takes its result type from the reference: a reference to i8 gives an i8, which the
  // write below can then send back to the same port.
  auto read = PortReadOp::create(builder, loc, port.getPort());
  EXPECT_EQ(read.getResult().getType(), i8);
  EXPECT_EQ(read.getPort(), port.getPort());
  auto write = PortWriteOp::create(builder, loc, port.getPort(), read);
  EXPECT_EQ(write.getValue(), read.getResult());
  ostrel::VarOp::create(builder, loc, sym("v"),
                        TypeAttr::get(MemRefType::get({}, i8)));

  // The scope type names @top::@A, the very class being built, so the accesses below refer to the
  // @q and @v just created in it.
  auto scopeType = ScopeRefType::get(
      &context, brell::InnerRefAttr::get(builder.getStringAttr("top"),
                                         builder.getStringAttr("A")));
  // A block argument provides a scope value without needing an instance operation.
  Value scope = cls.getBodyBlock()->addArgument(scopeType, loc);
  // The access asks for direction In although @q is an output port. Its result type is built from
  // the i8 and In passed here, and the module is still expected to verify.
  auto access = GetPortOp::create(
      builder, loc, scope, builder.getStringAttr("q"), i8, Direction::In);
  EXPECT_EQ(access.getResult().getType(),
            PortRefType::get(&context, i8, Direction::In));
  EXPECT_EQ(access.getPortSymbol(), "q");
  // The setter takes a bare string and stores it as a flat symbol reference, the kind of attribute
  // the next check compares with.
  access.setPortSymbol("other");
  EXPECT_EQ(access.getPortSymbolAttr(),
            FlatSymbolRefAttr::get(&context, "other"));
  // Puts back a name that exists: nothing in the class is called @other, and the module is
  // verified at the end of the test.
  access.setPortSymbol("q");

  auto var = GetVarOp::create(builder, loc, MemRefType::get({}, i8), scope,
                              StringRef("v"));
  EXPECT_EQ(var.getVarName(), "v");
  var.setVarName("w");
  EXPECT_EQ(var.getVarNameAttr(), FlatSymbolRefAttr::get(&context, "w"));
  // Restored for the same reason as the port symbol: @w names no variable in this class.
  var.setVarName("v");

  EXPECT_EQ(collect([&] { (void)verify(*module); }), "");
}

// Calls the inference hook directly, with no operation created, to show which of its two attribute
// sources counts. The first call has `type` only in the dictionary and must fail; the second has
// it only in the properties, with a null dictionary, and must succeed.
TEST_F(PortsTest, InferenceReadsThePropertiesNotTheDictionary) {
  Type i32 = builder.getI32Type();
  auto dict = builder.getDictionaryAttr(
      {builder.getNamedAttr("type", TypeAttr::get(i32))});
  InputPortOp::Properties props;
  // Both calls receive this same vector, which must hold exactly one type at the end.
  SmallVector<Type> types;
  // Without `type` in the properties there is nothing to infer from.
  EXPECT_TRUE(failed(InputPortOp::inferReturnTypes(
      &context, loc, {}, dict, OpaqueProperties(&props), {}, types)));
  props.type = TypeAttr::get(i32);
  ASSERT_TRUE(succeeded(
      InputPortOp::inferReturnTypes(&context, loc, {}, DictionaryAttr(),
                                    OpaqueProperties(&props), {}, types)));
  // Fatal on mismatch, because the next line indexes the first element.
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0], PortRefType::get(&context, i32, Direction::In));
}

//===----------------------------------------------------------------------===//
// Lookups
//===----------------------------------------------------------------------===//

constexpr StringLiteral kDesign = R"mlir(
  ostrel.design @top {
    ostrel.class sym @A {
      %in = ostrel.port.input sym @in : i32
      %w, %w.out = ostrel.wire.input @w : i32
      ostrel.var @v : memref<i32>
      %inst = ostrel.instance @inst, <@top::@B>
      "test.region"() ({
        ostrel.var @deep : memref<i32>
      }) : () -> ()
    }
    ostrel.class sym @B {
      %other = ostrel.port.input sym @other : i32
      ostrel.var @ov : memref<i32>
    }
    ostrel.class sym @User {
    ^bb0(%opaque: !ostrel.scoperef, %missing: !ostrel.scoperef<@top::@Missing>):
      %a = ostrel.instance @a, <@top::@A>
      %p0 = ostrel.get_port %a, @in : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
      %p1 = ostrel.get_port %a, @w : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
      %p2 = ostrel.get_port %a, @v : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
      %p3 = ostrel.get_port %a, @other : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
      %p4 = ostrel.get_port %opaque, @in : !ostrel.scoperef -> !ostrel.portref<in i32>
      %p5 = ostrel.get_port %missing, @in : !ostrel.scoperef<@top::@Missing> -> !ostrel.portref<in i32>
      %v0 = ostrel.get_var %a, @v : !ostrel.scoperef<@top::@A> -> memref<i32>
      %v1 = ostrel.get_var %a, @in : !ostrel.scoperef<@top::@A> -> memref<i32>
      %v2 = ostrel.get_var %a, @deep : !ostrel.scoperef<@top::@A> -> memref<i32>
      %v3 = ostrel.get_var %a, @ov : !ostrel.scoperef<@top::@A> -> memref<i32>
      %v4 = ostrel.get_var %opaque, @v : !ostrel.scoperef -> memref<i32>
    }
  }
)mlir";

// Each access in @User is resolved on its own and compared with the operation it should reach, or
// with null. A wire counts as a port, so %p1 finds @w, whereas %p2 names a variable and finds
// nothing.
TEST_F(PortsTest, LookupsFindOnlyDirectChildrenOfTheNamedScope) {
  // The design deliberately contains accesses that do not resolve, such as %p5 into @Missing, so
  // it is only parsed here and never expected to verify.
  auto module = parse(kDesign);
  ASSERT_TRUE(module);
  auto user = findByInnerName<ClassOp>(*module, "User");
  ASSERT_TRUE(user);
  SmallVector<GetPortOp> ports;
  SmallVector<GetVarOp> vars;
  // The walk visits the accesses in the order they are written, so ports[0] is %p0 and vars[0] is
  // %v0. The expected arrays below depend on that order.
  user->walk([&](GetPortOp op) { ports.push_back(op); });
  user->walk([&](GetVarOp op) { vars.push_back(op); });
  // The counts matter because zip stops at the shorter range: a missing access would otherwise
  // shorten the loops without any failure.
  ASSERT_EQ(ports.size(), 6u);
  ASSERT_EQ(vars.size(), 5u);

  // Declared ahead of the namespace built over them; both stay alive for all the lookups below.
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  // The expected operations are searched by name across the whole module, which works because @in,
  // @w and @v are each defined once in the text.
  Operation *in = findByInnerName<InputPortOp>(*module, "in");
  Operation *wire = findByInnerName<InputWireOp>(*module, "w");
  Operation *var = findByInnerName<ostrel::VarOp>(*module, "v");

  // A port, a wire, then a variable, a port of another class, an opaque
  // scope and a scope that does not exist.
  Operation *expectedPorts[] = {in, wire, nullptr, nullptr, nullptr, nullptr};
  // A failed lookup gives a null handle whose getOperation() is null, so hits and misses go
  // through the same comparison.
  for (auto [access, expected] : llvm::zip(ports, expectedPorts))
    EXPECT_EQ(access.getPort(ns).getOperation(), expected)
        << access.getPortSymbol().str();

  // A variable, then a port, a variable nested deeper, a variable of
  // another class and an opaque scope.
  Operation *expectedVars[] = {var, nullptr, nullptr, nullptr, nullptr};
  // For example, %v2 asks for @deep, which lies inside @A but within the region of "test.region",
  // so it is not a direct child and the result is null.
  for (auto [access, expected] : llvm::zip(vars, expectedVars))
    EXPECT_EQ(access.getVar(ns).getOperation(), expected)
        << access.getVarName().str();
}

TEST_F(PortsTest, ReferenceVerificationSurvivesMalformedTargets) {
  // The targets have not passed their own verification: a port without a
  // type, a wire without results and a variable of a non-memref type.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %p = "ostrel.port.input"() <{inner_sym = #brell.inner_sym<@p>}> : () -> !ostrel.portref<in i32>
        "ostrel.wire.input"() <{inner_sym = #brell.inner_sym<@w>}> : () -> ()
        ostrel.var @v : i32
      }
      "ostrel.class"() <{inner_sym = #brell.inner_sym<@NoBody>}> : () -> ()
      ostrel.class sym @User {
        %a = ostrel.instance @a, <@top::@A>
        %n = ostrel.instance @n, <@top::@NoBody>
        %0 = ostrel.get_port %a, @p : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
        %1 = ostrel.get_port %a, @w : !ostrel.scoperef<@top::@A> -> !ostrel.portref<in i32>
        %2 = ostrel.get_port %n, @p : !ostrel.scoperef<@top::@NoBody> -> !ostrel.portref<in i32>
        %3 = ostrel.get_var %a, @v : !ostrel.scoperef<@top::@A> -> memref<i32>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  unsigned failures = 0;
  std::string messages = collect([&] {
    // Calls the reference check of each user directly, so that it meets the malformed targets
    // without these having to verify first.
    module->walk([&](brell::InnerRefUserOpInterface user) {
      // The filter limits the count to the get_port and get_var accesses, leaving out other users
      // of inner references.
      if (isa<GetPortOp, GetVarOp>(user.getOperation()) &&
          failed(user.verifyInnerRefs(ns)))
        ++failures;
    });
  });
  // One failure for each access: @p has no `type`, @w has no results, @NoBody has no block to
  // search, and @v is an i32 where a memref is needed. Each has to end in a reported failure and
  // not in a crash.
  EXPECT_EQ(failures, 4u) << messages;
  // A class without a body is treated as one that lacks the port, so the message is the ordinary
  // one for a missing name.
  EXPECT_NE(messages.find("port '@p' does not exist in @NoBody"),
            std::string::npos)
      << messages;
  EXPECT_NE(messages.find("must match variable type ('i32')"),
            std::string::npos)
      << messages;
}

//===----------------------------------------------------------------------===//
// Token types
//===----------------------------------------------------------------------===//

TEST_F(PortsTest, TokenTypesAreRejected) {
  // The predicate looks for token types specifically: a scope reference is also a dialect type,
  // yet it does not count.
  EXPECT_TRUE(isTokenType(test::TestTokenType::get(&context)));
  EXPECT_FALSE(isTokenType(builder.getI32Type()));
  EXPECT_FALSE(isTokenType(ScopeRefType::get(&context)));

  // `body` is placed inside a class and `message` is a fragment of the expected diagnostic. The
  // input wire appears twice: in its own syntax the error names 'output', and in generic form it
  // names result #1.
  struct Case {
    StringRef body;
    StringRef message;
  } cases[] = {
      {"%w, %o = ostrel.wire.input @w : !tokentest.token",
       "'output' must be any non-token type, but got '!tokentest.token'"},
      {"%t = \"test.token\"() : () -> !tokentest.token\n"
       "%o = ostrel.wire.output @o, %t : !tokentest.token",
       "'input' must be any non-token type, but got '!tokentest.token'"},
      {"%p = ostrel.port.input sym @p : !tokentest.token",
       "'ostrel.port.input' op attribute 'type' failed to satisfy "
       "constraint: type attribute of any non-token type"},
      {"%w:2 = \"ostrel.wire.input\"() <{inner_sym = #brell.inner_sym<@w>}> "
       ": () -> (!ostrel.portref<in !tokentest.token>, !tokentest.token)",
       "'ostrel.wire.input' op result #1 must be any non-token type, but got "
       "'!tokentest.token'"},
      {"%p = \"test.port\"() : () -> !ostrel.portref<in !tokentest.token>\n"
       "%r = ostrel.port.read %p : !ostrel.portref<in !tokentest.token>",
       "'ostrel.port.read' op result #0 must be any non-token type, but got "
       "'!tokentest.token'"},
      {"%p = \"test.port\"() : () -> !ostrel.portref<in !tokentest.token>\n"
       "%t = \"test.token\"() : () -> !tokentest.token\n"
       "ostrel.port.write %p, %t : !ostrel.portref<in !tokentest.token>",
       "'ostrel.port.write' op operand #1 must be any non-token type, but got "
       "'!tokentest.token'"},
      {"%s = \"test.scope\"() : () -> !ostrel.scoperef\n"
       "%v = ostrel.get_var %s, @v : !ostrel.scoperef -> "
       "memref<!tokentest.token>",
       "'ostrel.get_var' op result #0 must be memref of any non-token type "
       "values, but got 'memref<!tokentest.token>'"},
  };
  for (const Case &c : cases) {
    // The pieces are joined lazily and refer to temporaries, so str() has to be called within this
    // same expression.
    std::string text = ("ostrel.design @top {\n  ostrel.class sym @A {\n" +
                        c.body + "\n  }\n}\n")
                           .str();
    std::string messages = parseAndCollect(text);
    // Only a fragment is searched for, so further diagnostics or surrounding text do not matter.
    // The body is printed on failure to tell which case it was.
    EXPECT_NE(messages.find(c.message), std::string::npos)
        << c.body.str() << "\n"
        << messages;
  }
}

//===----------------------------------------------------------------------===//
// Result names
//===----------------------------------------------------------------------===//

TEST_F(PortsTest, AccessThroughAForeignValueIsNamedFromTheDot) {
  // The parser does not keep names such as %p and %v, so the printed ones are generated afresh by
  // the operations. The scope comes from an unregistered operation that suggests no name, which
  // leaves the part before the dot empty.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        %s = "test.scope"() : () -> !ostrel.scoperef
        %p = ostrel.get_port %s, @in : !ostrel.scoperef -> !ostrel.portref<in i32>
        %v = ostrel.port.read %p : !ostrel.portref<in i32>
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  std::string printed;
  // The stream lives only inside the lambda, so everything has been written to `printed` by the
  // time it is searched.
  std::string messages = collect([&] {
    llvm::raw_string_ostream os(printed);
    module->print(os);
  });
  // The foreign operation names nothing, and printing reports nothing.
  EXPECT_EQ(messages, "");
  // An empty scope name, a dot, the port symbol "in" and the suffix ".ref" give ".in.ref".
  EXPECT_NE(printed.find("%.in.ref = ostrel.get_port"), std::string::npos)
      << printed;
  // The read extends the name of the reference it reads, so ".in.ref" becomes ".in.ref.val".
  EXPECT_NE(printed.find("%.in.ref.val = ostrel.port.read"), std::string::npos)
      << printed;
}

//===----------------------------------------------------------------------===//
// Fatal builder errors
//===----------------------------------------------------------------------===//

using PortsDeathTest = PortsTest;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary suites;
// through the alias it keeps the same fixture.
TEST_F(PortsDeathTest, InferringBuildersWithoutInputsAreFatal) {
  // The threadsafe style starts the test binary again for each death check instead of continuing
  // in a forked copy, which matters because an MLIR context can own threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A port without `type`, an output wire without its input, a read
  // without its reference: nothing to infer the result from.
  EXPECT_DEATH(
      {
        OperationState state(loc, InputPortOp::getOperationName());
        InputPortOp::build(builder, state, ValueRange(),
                           {builder.getNamedAttr("inner_sym", sym("p"))});
      },
      "Failed to infer result type\\(s\\)\\.");
  // With an empty operand range there is no input value whose type could be wrapped. The expected
  // text is a regular expression, hence the escaped parentheses and dot.
  EXPECT_DEATH(
      {
        OperationState state(loc, OutputWireOp::getOperationName());
        OutputWireOp::build(builder, state, ValueRange(),
                            ArrayRef<NamedAttribute>());
      },
      "Failed to infer result type\\(s\\)\\.");
  // The read would take its type from the reference operand, which is absent here.
  EXPECT_DEATH(
      {
        OperationState state(loc, PortReadOp::getOperationName());
        PortReadOp::build(builder, state, ValueRange(),
                          ArrayRef<NamedAttribute>());
      },
      "Failed to infer result type\\(s\\)\\.");
}

TEST_F(PortsDeathTest, GenericPortBuilderWithWrongKindIsFatal) {
  // The symbol is given as a plain string attribute, whereas the operation stores a flat symbol
  // reference, so the attribute has the right name but the wrong kind.
  expectGenericBuilderIsFatal<GetPortOp>(
      builder.getNamedAttr("portSymbol", builder.getStringAttr("p")));
}

} // namespace
