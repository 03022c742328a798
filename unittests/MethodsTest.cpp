//===- MethodsTest.cpp - Methods, calls, blocks, markers, headers ---------===//

#include "ostrel/IR/OstrelOps.h"

#include "TestSupport.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "llvm/Support/MemoryBufferRef.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

/// What BlockOpInterface::getInternalResultTypes returns.
using TypeVector = SmallVector<Type, 6>;

// Fixture for tests that either parse IR from text or build it through `builder`. A ModuleOp
// returned by makeClass is a plain handle that owns nothing, so each test that calls makeClass
// ends with `module->erase()`. Tests that parse work on the result of `parse` and do no such
// cleanup.
class MethodsTest : public test::OstrelTest {
protected:
  MethodsTest() : builder(&context) {
    // Building an op in C++ needs its dialect loaded in the context beforehand. Parsing can load a
    // registered dialect on demand, but the `create` calls in these tests cannot, so all three are
    // loaded up front.
    context.loadDialect<OstrelDialect, tamb::TambDialect,
                        test::TokenTestDialect>();
    // Lets test text use generic-form ops that no loaded dialect defines, such as the "test.br"
    // that ends a block in the marker test.
    context.allowUnregisteredDialects();
    loc = builder.getUnknownLoc();
  }

  // Returns the printed form so that tests can search it for a fragment, or feed it back to
  // `parse` for a round trip.
  static std::string print(Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    op->print(os);
    return text;
  }

  // The typed callback makes the walk skip ops of other kinds. Siblings come in text order, which
  // callers rely on when they take `front()` or `calls[0]`; an op nested in another match would
  // come before its parent, because the default walk is post-order.
  template <typename OpT> static SmallVector<OpT> collectOps(Operation *root) {
    SmallVector<OpT> ops;
    root->walk([&](OpT op) { ops.push_back(op); });
    return ops;
  }

  /// A module holding design `top` with class `A`; the builder is placed in
  /// the class body.
  ModuleOp makeClass() {
    // The module is created detached from any parent, so the caller has to erase it.
    auto module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module.getBody());
    auto design = DesignOp::create(builder, loc, "top");
    // `create` leaves the design's region without a block, so one is added before anything can be
    // inserted. The class below needs the same.
    builder.setInsertionPointToEnd(&design.getBody().emplaceBlock());
    auto cls = ClassOp::create(builder, loc, innerSym("A"), StringAttr());
    // The insertion point left here is part of the contract: tests create their methods straight
    // after makeClass without positioning the builder again.
    builder.setInsertionPointToEnd(&cls.getBody().emplaceBlock());
    return module;
  }

  // Wraps a plain name in the attribute kind that the method and class builders take for their own
  // name.
  brell::InnerSymAttr innerSym(StringRef name) {
    return brell::InnerSymAttr::get(builder.getStringAttr(name));
  }

  // The design comes first and the name second, as in the text form: innerRef("top", "m") equals
  // the reference written `<@top::@m>`.
  brell::InnerRefAttr innerRef(StringRef design, StringRef name) {
    return brell::InnerRefAttr::get(builder.getStringAttr(design),
                                    builder.getStringAttr(name));
  }

  // Has no insertion point until a test or makeClass sets one; ops created before that stay
  // detached.
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  // Types are uniqued per context, so these can be compared directly with types read back from
  // built or parsed ops.
  Type i1 = IntegerType::get(&context, 1);
  Type i32 = IntegerType::get(&context, 32);
  Type i64 = IntegerType::get(&context, 64);
};

//===----------------------------------------------------------------------===//
// Inline static block markers
//===----------------------------------------------------------------------===//

TEST_F(MethodsTest, MarkersPairWithTheNearestPartner) {
  // Markers named by the tag they carry, in block order.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        ostrel.method @m() {
          ostrel.sblock.inline.end {tag = "early"}
          ostrel.sblock.inline.begin {tag = "P"}
          ostrel.sblock.inline.begin {tag = "Q"}
          ostrel.sblock.inline.end {tag = "X"}
          ostrel.sblock.inline.end {tag = "Y"}
          ostrel.sblock.inline.begin {tag = "last"}
          "test.br"()[^bb1] : () -> ()
        ^bb1:
          ostrel.sblock.inline.end {tag = "next"}
          ostrel.return
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  // The pairing is lopsided on purpose in this input, and that must still verify: unpaired markers
  // are legal.
  EXPECT_EQ(verifyAndCollect(*module), "");

  // A missing partner arrives as a null operation and is mapped to "null", so that it can be
  // compared like any other tag. The return type is spelled out because one branch returns a
  // literal and the other a std::string.
  auto tag = [](Operation *op) -> std::string {
    if (!op)
      return "null";
    return op->getAttrOfType<StringAttr>("tag").str();
  };
  // Begins and ends share one map keyed by tag, so every tag in the text above must be distinct or
  // one entry would overwrite another.
  std::map<std::string, std::string> partners;
  for (auto begin : collectOps<InlineStaticBlockBeginOp>(*module))
    partners[tag(begin)] = tag(begin.getEndOp());
  // Ends are looked up separately because the relation is not symmetric: P finds X going forward,
  // but X finds Q going back.
  for (auto end : collectOps<InlineStaticBlockEndOp>(*module))
    partners[tag(end)] = tag(end.getBeginOp());

  // A begin takes the first end after it and an end takes the last begin before it, without
  // nesting or using up partners. Q lies between P and X, yet P still gets X; Y steps back over X
  // and gets Q, although X already has it. "early" has no begin before it.
  std::map<std::string, std::string> expected = {
      {"P", "X"},
      {"Q", "X"},
      {"X", "Q"},
      {"Y", "Q"},
      {"early", "null"},
      // The search does not leave the block.
      {"last", "null"},
      {"next", "null"}};
  EXPECT_EQ(partners, expected);
}

// The builder has no insertion point here, so both markers are created outside any block. The
// partner search must cope with an op that has no block to scan, and the ops must be erased by
// hand because nothing owns them.
TEST_F(MethodsTest, DetachedMarkersHaveNoPartner) {
  auto begin = InlineStaticBlockBeginOp::create(builder, loc);
  auto end = InlineStaticBlockEndOp::create(builder, loc);
  EXPECT_FALSE(begin.getEndOp());
  EXPECT_FALSE(end.getBeginOp());
  begin->erase();
  end->erase();
}

//===----------------------------------------------------------------------===//
// Methods
//===----------------------------------------------------------------------===//

TEST_F(MethodsTest, MethodBuilderStoresPropertiesAndNoBlock) {
  ModuleOp module = makeClass();
  auto type = builder.getFunctionType({i32, i1}, {i32});
  // One dictionary per result. The function type has a single result, so the array has one entry,
  // which is empty but still counts as present.
  auto resAttrs = builder.getArrayAttr({builder.getDictionaryAttr({})});
  auto method = MethodOp::create(builder, loc, innerSym("m"), type,
                                 builder.getStrArrayAttr({"a", "b"}),
                                 ArrayAttr(), resAttrs);
  // The builder sets properties only; a method with no block is a valid state, the one a bodiless
  // method stays in.
  EXPECT_TRUE(method.getBody().empty());
  EXPECT_EQ(method.getFunctionType(), type);
  // The null ArrayAttr passed for the argument attributes reads back as absent, not as an empty
  // array.
  EXPECT_FALSE(method.getArgAttrs().has_value());
  EXPECT_EQ(method.getResAttrs(), std::optional<ArrayAttr>(resAttrs));

  // The interface must report the same type and name as the concrete accessors, since code
  // handling both method kinds sees only the interface.
  auto methodLike = cast<MethodLikeOpInterface>(method.getOperation());
  EXPECT_EQ(methodLike.getFunctionType(), type);
  EXPECT_EQ(methodLike.getMethodName().getValue(), "m");
  EXPECT_EQ(
      cast<brell::InnerSymbolOpInterface>(method.getOperation()).getInnerRef(),
      innerRef("top", "m"));

  // The caller adds the entry block; the names come from `argNames`.
  Block &entry = method.getBody().emplaceBlock();
  // The entry block's arguments have to match the function type's inputs one for one, with one
  // location for each.
  entry.addArguments(type.getInputs(), {loc, loc});
  builder.setInsertionPointToEnd(&entry);
  ReturnOp::create(builder, loc, ValueRange{entry.getArgument(0)});
  EXPECT_EQ(verifyAndCollect(module), "");
  EXPECT_NE(print(method).find("ostrel.method @m(%a: i32, %b: i1)  -> i32 "
                               "attributes {res_attrs = [{}]} {"),
            std::string::npos);

  // A dataflow method is built alike, and names its arguments too.
  builder.setInsertionPointAfter(method);
  // Unlike the MethodOp call above, this overload takes the function type already wrapped in a
  // TypeAttr.
  auto df = DataflowMethodOp::create(
      builder, loc, innerSym("df"), TypeAttr::get(type),
      builder.getStrArrayAttr({"x", ""}), ArrayAttr(), ArrayAttr());
  Block &dfEntry = df.getBody().emplaceBlock();
  dfEntry.addArguments(type.getInputs(), {loc, loc});
  builder.setInsertionPointToEnd(&dfEntry);
  ReturnOp::create(builder, loc, ValueRange{dfEntry.getArgument(0)});
  EXPECT_EQ(verifyAndCollect(module), "");
  // The empty second name falls back to the printer's own numbering, which counts unnamed
  // arguments only. The second argument therefore prints as %arg0, not %arg1.
  EXPECT_NE(print(df).find("ostrel.method.df @df(%x: i32, %arg0: i1)  -> i32"),
            std::string::npos);
  module->erase();
}

// The extra TypeRange sets result types of the op itself, which are separate from the results in
// its function type. A method op may have none, so the builder obeys and the verifier complains.
TEST_F(MethodsTest, MethodBuilderWithResultTypesFailsVerification) {
  ModuleOp module = makeClass();
  auto method =
      MethodOp::create(builder, loc, TypeRange{i32}, innerSym("m"),
                       builder.getFunctionType({}, {}),
                       builder.getArrayAttr({}), ArrayAttr(), ArrayAttr());
  EXPECT_EQ(method->getNumResults(), 1u);
  EXPECT_NE(verifyAndCollect(module).find("requires zero results"),
            std::string::npos);
  module->erase();
}

// `argNames` is a hint for printing and is not required to match the arguments in length or
// element kind. Bad entries must be skipped without upsetting the names after them.
TEST_F(MethodsTest, ArgumentNamingIgnoresOddEntries) {
  ModuleOp module = makeClass();
  // A name of another kind, an empty name and more names than arguments.
  auto names = builder.getArrayAttr(
      {builder.getI64IntegerAttr(7), builder.getStringAttr(""),
       builder.getStringAttr("b"), builder.getStringAttr("extra")});
  auto type = builder.getFunctionType({i32, i32, i32}, {});
  auto method = MethodOp::create(builder, loc, innerSym("m"), type, names,
                                 ArrayAttr(), ArrayAttr());
  Block &entry = method.getBody().emplaceBlock();
  entry.addArguments(type.getInputs(), {loc, loc, loc});
  builder.setInsertionPointToEnd(&entry);
  ReturnOp::create(builder, loc);
  EXPECT_EQ(verifyAndCollect(module), "");
  // Entry by entry: 7 is no string and "" is empty, so the first two arguments print as %arg0 and
  // %arg1; the third gets its name "b"; "extra" has no argument left to name.
  EXPECT_NE(print(method).find("@m(%arg0: i32, %arg1: i32, %b: i32)"),
            std::string::npos);
  module->erase();
}

TEST_F(MethodsTest, MethodWithoutBodyPrintsAHeaderThatReadsBack) {
  ModuleOp module = makeClass();
  // The second name cannot be written after "%", the third is missing.
  auto type = builder.getFunctionType({i32, i1, i64}, {i32});
  // No entry block is added, so there are no block arguments to print and the header has to make
  // up its names from `argNames` and the position.
  MethodOp::create(builder, loc, innerSym("m"), type,
                   builder.getStrArrayAttr({"a", "not a name"}), ArrayAttr(),
                   ArrayAttr());
  EXPECT_EQ(verifyAndCollect(module), "");
  // The whole module is printed, not just the method, because the text is parsed again below and
  // the method needs its design and class around it.
  std::string text = print(module);
  // The names the header cannot spell follow it.
  EXPECT_NE(text.find("ostrel.method @m(%a: i32, %1: i1, %2: i64)  -> i32 "
                      "argNames [\"a\", \"not a name\"]\n"),
            std::string::npos)
      << text;

  auto reparsed = parse(text);
  ASSERT_TRUE(reparsed);
  auto method = collectOps<MethodOp>(*reparsed).front();
  EXPECT_TRUE(method.getBody().empty());
  EXPECT_EQ(method.getFunctionType(), type);
  // Still two names for three arguments: the round trip neither fills in the missing one nor drops
  // the unspellable one.
  EXPECT_EQ(method.getArgNames(), builder.getStrArrayAttr({"a", "not a name"}));
  module->erase();
}

// Each method carries just one of the two optional arrays, so a round trip that swapped them, or
// turned an absent one into an empty one, would show up.
TEST_F(MethodsTest, ArgAndResultAttrsSurviveTextAndBytecode) {
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        ostrel.method @m(%a: i32) -> i32 attributes {res_attrs = [{r}]} {
          ostrel.return %a : i32
        }
        ostrel.method.df @df(%a: i32) attributes {arg_attrs = [{x = 1}]} {
          ostrel.return
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);

  // Run on the parsed module first as a baseline, then on the text and bytecode copies. The
  // ASSERTs leave only this lambda, not the test.
  auto check = [&](ModuleOp root) {
    auto method = collectOps<MethodOp>(root).front();
    auto df = collectOps<DataflowMethodOp>(root).front();
    EXPECT_FALSE(method.getArgAttrsAttr());
    ASSERT_TRUE(method.getResAttrsAttr());
    EXPECT_EQ(method.getResAttrsAttr().size(), 1u);
    ASSERT_TRUE(df.getArgAttrsAttr());
    EXPECT_FALSE(df.getResAttrsAttr());
  };
  check(*module);

  auto text = parse(print(*module));
  ASSERT_TRUE(text);
  check(*text);

  std::string bytes;
  llvm::raw_string_ostream os(bytes);
  ASSERT_TRUE(succeeded(writeBytecodeToFile(*module, os)));
  // The reader appends the top-level ops to this block, which owns them and destroys them when the
  // test ends. The module is therefore reached through `block.front()`.
  Block block;
  ParserConfig config(&context);
  // The MemoryBufferRef only borrows `bytes`, so the string has to stay alive and unchanged while
  // the reader runs.
  ASSERT_TRUE(succeeded(readBytecodeFile(
      llvm::MemoryBufferRef(bytes, "bytecode"), &block, config)));
  check(cast<ModuleOp>(block.front()));
}

// setPropertiesFromParsedAttr is what a parsed property dictionary goes through. It rejects
// missing required keys, wrong kinds and unknown keys, each with its own message.
TEST_F(MethodsTest, StricterConversionOfParsedProperties) {
  Builder b(&context);
  auto named = [&](StringRef name, Attribute value) {
    return b.getNamedAttr(name, value);
  };
  // The three required entries. Most cases below leave out or replace one of them, so that a
  // single problem is left to report.
  NamedAttribute sym = named("inner_sym", innerSym("m"));
  NamedAttribute type =
      named("function_type", TypeAttr::get(b.getFunctionType({}, {})));
  NamedAttribute names = named("argNames", b.getArrayAttr({}));

  struct Case {
    const char *label;
    Attribute attr;
    std::string message; // empty: succeeds
  };
  // Messages are compared in full. With an empty dictionary all three required keys are missing,
  // but just the first, inner_sym, is reported.
  Case cases[] = {
      {"complete", b.getDictionaryAttr({sym, type, names}), ""},
      {"optional entries",
       b.getDictionaryAttr(
           {sym, type, names, named("res_attrs", b.getArrayAttr({}))}),
       ""},
      {"not a dictionary", b.getUnitAttr(),
       "expected DictionaryAttr to set properties"},
      // Required properties are looked for in constraint check order.
      {"nothing", b.getDictionaryAttr({}),
       "expected key entry for inner_sym in DictionaryAttr to set "
       "Properties."},
      {"no function type", b.getDictionaryAttr({sym, names}),
       "expected key entry for function_type in DictionaryAttr to set "
       "Properties."},
      {"no names", b.getDictionaryAttr({sym, type}),
       "expected key entry for argNames in DictionaryAttr to set "
       "Properties."},
      {"wrong kind",
       b.getDictionaryAttr(
           {sym, named("function_type", b.getStringAttr("t")), names}),
       "Invalid attribute `function_type` in property conversion: \"t\""},
      {"unknown key",
       b.getDictionaryAttr({sym, type, names, named("foo", b.getUnitAttr())}),
       // The key is streamed as a string attribute.
       "unknown key '\"foo\"' when parsing properties dictionary"},
  };
  for (const Case &c : cases) {
    // Fresh properties for each case, so nothing set by an earlier conversion can hide a missing
    // key.
    MethodOp::Properties props;
    LogicalResult result = success();
    // The result is kept outside the lambda because `collect` returns the diagnostics text. Both
    // are checked: a failure must also explain itself, and a success must stay silent.
    std::string messages = collect([&] {
      result = MethodOp::setPropertiesFromParsedAttr(
          props, c.attr, [&] { return emitError(loc); });
    });
    EXPECT_EQ(succeeded(result), c.message.empty()) << c.label;
    // `collect` ends each diagnostic with a newline, which the table leaves out.
    EXPECT_EQ(messages, c.message.empty() ? "" : c.message + "\n") << c.label;
  }

  // The registered conversion is lenient about the same dictionaries.
  MethodOp::Properties props;
  // This dictionary has an unknown key and lacks every required one, yet it converts. Missing
  // entries are left to the verifier.
  EXPECT_TRUE(succeeded(MethodOp::setPropertiesFromAttr(
      props, b.getDictionaryAttr({named("foo", b.getUnitAttr())}),
      [&] { return emitError(loc); })));

  // A block's only property is optional.
  StaticBlockOp::Properties blockProps;
  // With no required key, even an empty dictionary is complete, and `maxThreads` stays null.
  EXPECT_TRUE(succeeded(StaticBlockOp::setPropertiesFromParsedAttr(
      blockProps, b.getDictionaryAttr({}), [&] { return emitError(loc); })));
  EXPECT_FALSE(blockProps.maxThreads);
  TambBlockOp::Properties tambProps;
  std::string messages = collect([&] {
    // Optional does not mean unchecked: a `maxThreads` that is present must be an integer, and the
    // string "4" is not converted.
    EXPECT_TRUE(failed(TambBlockOp::setPropertiesFromParsedAttr(
        tambProps,
        b.getDictionaryAttr({named("maxThreads", b.getStringAttr("4"))}),
        [&] { return emitError(loc); })));
  });
  EXPECT_EQ(messages,
            "Invalid attribute `maxThreads` in property conversion: \"4\"\n");
}

// Verifies properties through the adaptor without building an op. The required properties are all
// valid, so the integer inside `arg_attrs`, where a dictionary belongs, is the one thing left to
// report.
TEST_F(MethodsTest, AdaptorChecksDictionaryArrays) {
  MethodOp::Properties props;
  props.inner_sym = innerSym("m");
  props.function_type = TypeAttr::get(builder.getFunctionType({}, {}));
  props.argNames = builder.getArrayAttr({});
  props.arg_attrs = builder.getArrayAttr({builder.getI32IntegerAttr(1)});
  // No operands and no discardable attributes; the adaptor reads everything from `props`. The op
  // name in the message comes from the adaptor, as there is no operation to ask.
  MethodOpAdaptor adaptor(ValueRange(), DictionaryAttr(), props);
  std::string messages =
      collect([&] { EXPECT_TRUE(failed(adaptor.verify(loc))); });
  EXPECT_EQ(messages, "'ostrel.method' op attribute 'arg_attrs' failed to "
                      "satisfy constraint: Array of dictionary attributes\n");
}

//===----------------------------------------------------------------------===//
// Calls and returns
//===----------------------------------------------------------------------===//

constexpr StringLiteral kCalls = R"mlir(
  ostrel.design @top {
    ostrel.class sym @A {
      ostrel.method @m(%x: i32) -> i32 {
        %r = ostrel.call <@top::@m>(%x) : (i32) -> i32
        ostrel.call <@top::@df>() : () -> ()
        ostrel.call <@top::@A>() : () -> ()
        ostrel.call <@top::@gone>() : () -> ()
        ostrel.call <@nowhere::@m>() : () -> ()
        ostrel.return %r : i32
      }
      ostrel.method.df @df() {
        ostrel.return
      }
    }
  }
)mlir";

// Looks up each call's target in the design that the reference names. The five calls of kCalls
// cover one hit and four kinds of miss.
TEST_F(MethodsTest, CallTargetsAreMethodsOnly) {
  auto module = parse(kCalls);
  ASSERT_TRUE(module);
  auto method = collectOps<MethodOp>(*module).front();
  brell::InnerSymbolTableCollection tables;
  // Covers the whole module, since a reference names a design as well as a symbol inside it.
  brell::InnerRefNamespace ns(*module, tables);

  SmallVector<CallOp> calls = collectOps<CallOp>(*module);
  ASSERT_EQ(calls.size(), 5u);
  // The first call sits inside the method it names, so a recursive call resolves like any other.
  EXPECT_EQ(calls[0].getTarget(ns), method);
  // In order: a dataflow method, a class, a name missing from the design, and a missing design.
  // All give null rather than an error, so callers must check the result.
  for (CallOp call : ArrayRef(calls).drop_front())
    EXPECT_FALSE(call.getTarget(ns)) << print(call);
}

// An inner reference is not a symbol reference, so generic MLIR code that goes through
// CallOpInterface gets a null callee and must treat the call as unknown. Use `getTarget` with a
// namespace to resolve it.
TEST_F(MethodsTest, CallsAreOpaqueToSymbolBasedResolution) {
  auto module = parse(kCalls);
  ASSERT_TRUE(module);
  SymbolTableCollection symbols;
  for (CallOp call : collectOps<CallOp>(*module)) {
    auto callOp = cast<CallOpInterface>(call.getOperation());
    EXPECT_FALSE(callOp.getCallableForCallee());
    EXPECT_EQ(callOp.resolveCallable(), nullptr);
    EXPECT_EQ(callOp.resolveCallableInTable(&symbols), nullptr);
    EXPECT_EQ(callOp.getArgOperands().size(), call->getNumOperands());

    auto attrs = cast<ArgAndResultAttrsOpInterface>(call.getOperation());
    // Calls have nowhere to store argument or result attributes. The setters accept a value and
    // drop it, so the getters below still return null.
    attrs.setArgAttrsAttr(builder.getArrayAttr({}));
    attrs.setResAttrsAttr(builder.getArrayAttr({}));
    EXPECT_FALSE(attrs.getArgAttrsAttr());
    EXPECT_FALSE(attrs.getResAttrsAttr());
    EXPECT_FALSE(attrs.removeArgAttrsAttr());
    EXPECT_FALSE(attrs.removeResAttrsAttr());
  }
}

// A flat symbol cannot be stored as an inner reference, so setting one through the interface
// leaves the call with no callee at all. The old reference must not survive, or the call would
// silently keep its former target.
TEST_F(MethodsTest, SymbolCalleeClearsTheInnerReference) {
  auto module = parse(kCalls);
  ASSERT_TRUE(module);
  CallOp call = collectOps<CallOp>(*module).front();
  cast<CallOpInterface>(call.getOperation())
      .setCalleeFromCallable(FlatSymbolRefAttr::get(&context, "m"));
  EXPECT_FALSE(call.getCalleeAttr());
  // Only the call is verified here, so the message is about the cleared attribute and not about
  // the rest of the design.
  EXPECT_NE(verifyAndCollect(call).find(
                "'ostrel.call' op requires attribute 'callee'"),
            std::string::npos);
  brell::InnerSymbolTableCollection tables;
  brell::InnerRefNamespace ns(*module, tables);
  // Resolving a call without a callee gives null instead of dereferencing the missing attribute.
  EXPECT_FALSE(call.getTarget(ns));
}

// Tokens are rejected as call operands and results, as block inputs and outputs, and as operands
// of both terminators. Each body uses or returns a token, with `%t` defined just before it.
TEST_F(MethodsTest, TokensArePassedNowhere) {
  struct Case {
    const char *body;
    const char *message;
  };
  Case cases[] = {
      {R"mlir(ostrel.call <@top::@m>(%t) : (!tokentest.token) -> ())mlir",
       "'ostrel.call' op operand #0 must be variadic of any non-token type, "
       "but got '!tokentest.token'"},
      {R"mlir(%r = ostrel.call <@top::@m>() : () -> !tokentest.token)mlir",
       "'ostrel.call' op result #0 must be variadic of any non-token type, "
       "but got '!tokentest.token'"},
      {R"mlir(ostrel.sblock(%a : !tokentest.token = %t) {})mlir",
       "'ostrel.sblock' op operand #0 must be variadic of any non-token type, "
       "but got '!tokentest.token'"},
      {R"mlir(%r = ostrel.sblock.isolated() -> !tokentest.token {
                %u = "test.token"() : () -> !tokentest.token
                ostrel.sblock.return %u : !tokentest.token
              })mlir",
       "'ostrel.sblock.isolated' op result #0 must be variadic of any "
       "non-token type, but got '!tokentest.token'"},
      {R"mlir(ostrel.sblock() { ostrel.sblock.return %t : !tokentest.token })mlir",
       "'ostrel.sblock.return' op operand #0 must be variadic of any non-token "
       "type, but got '!tokentest.token'"},
  };
  for (const Case &c : cases) {
    // The pieces are joined and turned into a string within one expression, because a Twine only
    // refers to its parts and would dangle if it were stored.
    std::string text = (Twine(R"mlir(
      ostrel.design @top {
        ostrel.class sym @A {
          ostrel.method @m() {
            %t = "test.token"() : () -> !tokentest.token
            )mlir") + c.body +
                        R"mlir(
            ostrel.return
          }
        }
      }
    )mlir")
                           .str();
    auto module = parse(text);
    // Parsing succeeds because it runs no verification; the ill-typed op has to reach the verifier
    // intact.
    ASSERT_TRUE(module) << c.body;
    std::string messages = verifyAndCollect(*module);
    // Only the first diagnostic is compared, as one bad op may draw further messages.
    EXPECT_EQ(messages.substr(0, messages.find('\n')), c.message) << c.body;
  }

  // A method returning a token is rejected at its return.
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        ostrel.method.df @m() -> !tokentest.token {
          %t = "test.token"() : () -> !tokentest.token
          ostrel.return %t : !tokentest.token
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  EXPECT_NE(verifyAndCollect(*module).find(
                "'ostrel.return' op operand #0 must be variadic of any "
                "non-token type, but got '!tokentest.token'"),
            std::string::npos);
}

TEST_F(MethodsTest, CallBuilder) {
  ModuleOp module = makeClass();
  auto type = builder.getFunctionType({i32}, {i1, i32});
  auto method = MethodOp::create(builder, loc, innerSym("m"), type,
                                 builder.getStrArrayAttr({"x"}), ArrayAttr(),
                                 ArrayAttr());
  // The method calls itself, which saves building a second one: its input i32 is the call's
  // operand, and its results i1 and i32 are the call's result types.
  Block &entry = method.getBody().emplaceBlock();
  Value x = entry.addArgument(i32, loc);
  builder.setInsertionPointToEnd(&entry);
  auto call = CallOp::create(builder, loc, TypeRange{i1, i32},
                             innerRef("top", "m"), ValueRange{x});
  ReturnOp::create(builder, loc, call->getResults());
  EXPECT_EQ(call.getCallee(), innerRef("top", "m"));
  EXPECT_EQ(call.getNumResults(), 2u);
  EXPECT_EQ(verifyAndCollect(module), "");
  module->erase();
}

// Each terminator must name its parent op as its one successor, which is how region-based analyses
// learn that control leaves the block or method.
TEST_F(MethodsTest, TerminatorsLeaveToTheirParent) {
  auto module = parse(R"mlir(
    ostrel.design @top {
      ostrel.class sym @A {
        ostrel.method @m(%x: i32) -> i32 {
          %b = ostrel.sblock(%a : i32 = %x) -> i32 {
            ostrel.sblock.return %a : i32
          }
          ostrel.return %b : i32
        }
        ostrel.method.df @df(%x: i32) -> i32 {
          ostrel.return %x : i32
        }
      }
    }
  )mlir");
  ASSERT_TRUE(module);
  EXPECT_EQ(verifyAndCollect(*module), "");

  SmallVector<Operation *> terminators;
  module->walk(
      [&](RegionBranchTerminatorOpInterface op) { terminators.push_back(op); });
  // One from the static block and one from each method.
  ASSERT_EQ(terminators.size(), 3u);
  for (Operation *op : terminators) {
    auto terminator = cast<RegionBranchTerminatorOpInterface>(op);
    // One null entry per operand, meaning that no operand is known to be constant. The answer does
    // not depend on them.
    SmallVector<Attribute> constants(op->getNumOperands());
    SmallVector<RegionSuccessor> successors;
    terminator.getSuccessorRegions(constants, successors);
    ASSERT_EQ(successors.size(), 1u) << print(op);
    EXPECT_TRUE(successors[0].isParent());
    // For the static block this is its i32 result. A method op has no results, so the list is
    // empty there, although its return still forwards one operand.
    EXPECT_EQ(successors[0].getSuccessorInputs(),
              ValueRange(op->getParentOp()->getResults()));
    EXPECT_EQ(terminator.getSuccessorOperands(successors[0]).size(),
              op->getNumOperands());
  }
}

TEST_F(MethodsTest, ReturnBuilders) {
  ModuleOp module = makeClass();
  auto method = MethodOp::create(
      builder, loc, innerSym("m"), builder.getFunctionType({}, {}),
      builder.getArrayAttr({}), ArrayAttr(), ArrayAttr());
  builder.setInsertionPointToEnd(&method.getBody().emplaceBlock());
  auto ret = ReturnOp::create(builder, loc);
  EXPECT_EQ(ret->getNumOperands(), 0u);
  EXPECT_EQ(verifyAndCollect(module), "");
  module->erase();
}

// A verifier may run on an op whose parent is malformed, so the return's check must handle a null
// function type instead of reading its results.
TEST_F(MethodsTest, ReturnInAMethodWithoutTypeFailsWithoutCrashing) {
  ModuleOp module = makeClass();
  auto method = MethodOp::create(
      builder, loc, innerSym("m"), builder.getFunctionType({}, {i32}),
      builder.getArrayAttr({}), ArrayAttr(), ArrayAttr());
  builder.setInsertionPointToEnd(&method.getBody().emplaceBlock());
  // Returns nothing although the type asks for an i32. Once the type is gone there is nothing to
  // count against, and the missing type is what gets reported.
  auto ret = ReturnOp::create(builder, loc);
  // The method's own verification would stop at the missing property; the
  // return, verified on its own, asks the method through its interface.
  method.getProperties().function_type = TypeAttr();
  // The interface hands out the null type as it is, while the name, held in another property,
  // stays readable.
  auto methodLike = cast<MethodLikeOpInterface>(method.getOperation());
  EXPECT_FALSE(methodLike.getFunctionType());
  EXPECT_EQ(methodLike.getMethodName().getValue(), "m");
  EXPECT_NE(verifyAndCollect(ret).find("'ostrel.return' op expects its method "
                                       "to have a function type"),
            std::string::npos);
  module->erase();
}

//===----------------------------------------------------------------------===//
// Static blocks
//===----------------------------------------------------------------------===//

TEST_F(MethodsTest, BlockBuildersMakeBlockArgumentsAndTerminator) {
  ModuleOp module = makeClass();
  // The method takes each plain type once bare and once wrapped, so the plain blocks can use the
  // first two arguments and the tamb block the last two.
  Type tambI32 = tamb::ValueType::get(i32);
  Type tambI1 = tamb::ValueType::get(i1);
  auto type = builder.getFunctionType({i32, i1, tambI32, tambI1}, {});
  auto method = MethodOp::create(builder, loc, innerSym("m"), type,
                                 builder.getStrArrayAttr({"a", "b", "c", "d"}),
                                 ArrayAttr(), ArrayAttr());
  Block &entry = method.getBody().emplaceBlock();
  // Every argument gets its own location; with a shared one, the check that block arguments copy
  // the location of their input could not fail.
  SmallVector<Location> locs;
  for (int i = 0; i < 4; ++i)
    locs.push_back(FileLineColLoc::get(&context, "in", i, 0));
  entry.addArguments(type.getInputs(), locs);
  builder.setInsertionPointToEnd(&entry);
  ValueRange args = entry.getArguments();

  // The three blocks differ in outputs and thread limit: one output and a limit of 3, no output
  // and no limit, two wrapped outputs and no limit.
  auto plain =
      StaticBlockOp::create(builder, loc, TypeRange{i32}, args.take_front(2),
                            builder.getI64IntegerAttr(3));
  auto isolated = IsolatedStaticBlockOp::create(
      builder, loc, TypeRange{}, args.take_front(1), IntegerAttr());
  auto dataflow = TambBlockOp::create(builder, loc, TypeRange{tambI32, tambI1},
                                      args.drop_front(2), IntegerAttr());
  ReturnOp::create(builder, loc);

  // The generated accessor turns the attribute into an optional number; a null attribute becomes
  // nullopt, not 0.
  EXPECT_EQ(plain.getMaxThreads(), std::optional<uint64_t>(3));
  EXPECT_FALSE(isolated.getMaxThreads().has_value());
  EXPECT_FALSE(dataflow.getMaxThreadsAttr());

  struct Case {
    Operation *op;
    SmallVector<Type> argTypes;
    SmallVector<Type> internalTypes;
  };
  // The internal types are what the terminator inside must return. For the first two blocks they
  // equal the op's result types.
  Case cases[] = {
      {plain, {i32, i1}, {i32}},
      {isolated, {i32}, {}},
      // The tamb block unwraps its inputs and outputs.
      {dataflow, {i32, i1}, {i32, i1}},
  };
  for (const Case &c : cases) {
    Block &body = c.op->getRegion(0).front();
    EXPECT_EQ(SmallVector<Type>(body.getArgumentTypes()), c.argTypes)
        << print(c.op);
    for (auto [arg, input] :
         llvm::zip(body.getArguments(), c.op->getOperands()))
      EXPECT_EQ(arg.getLoc(), input.getLoc());
    // The builder adds the terminator with no operands, whatever the outputs are, so the caller
    // has to replace it when there are any.
    auto terminator = dyn_cast<BlockReturnOp>(body.getTerminator());
    ASSERT_TRUE(terminator);
    EXPECT_EQ(terminator->getNumOperands(), 0u);
    EXPECT_EQ(cast<BlockOpInterface>(c.op).getInternalResultTypes(),
              TypeVector(c.internalTypes));
  }

  // Blocks with outputs need their terminator filled in before they verify.
  EXPECT_NE(verifyAndCollect(module).find(
                "number of operands must match number of block outputs"),
            std::string::npos);
  // Replaces the empty terminator with one returning the first `count` block arguments. The old
  // one is erased first, because the new one is appended at the end of the block and a terminator
  // must come last.
  auto fill = [&](Operation *op, size_t count) {
    Block &body = op->getRegion(0).front();
    body.getTerminator()->erase();
    OpBuilder b = OpBuilder::atBlockEnd(&body);
    BlockReturnOp::create(b, loc, body.getArguments().take_front(count));
  };
  // `plain` returns its i32 argument and `dataflow` both of its unwrapped ones. `isolated` has no
  // outputs, so its empty terminator is already right.
  fill(plain, 1);
  fill(dataflow, 2);
  EXPECT_EQ(verifyAndCollect(module), "");

  // Clearing the limit removes the attribute altogether, and setting a number stores it as a
  // 64-bit integer attribute.
  plain.setMaxThreads(std::nullopt);
  EXPECT_FALSE(plain.getMaxThreadsAttr());
  plain.setMaxThreads(5);
  EXPECT_EQ(plain.getMaxThreadsAttr(), builder.getI64IntegerAttr(5));
  module->erase();
}

TEST_F(MethodsTest, TambBlockOfPlainTypesFailsVerificationWithoutCrashing) {
  ModuleOp module = makeClass();
  auto method = MethodOp::create(
      builder, loc, innerSym("m"), builder.getFunctionType({i32}, {}),
      builder.getStrArrayAttr({"a"}), ArrayAttr(), ArrayAttr());
  Block &entry = method.getBody().emplaceBlock();
  Value a = entry.addArgument(i32, loc);
  builder.setInsertionPointToEnd(&entry);
  // Neither the input nor the output is a tamb value.
  auto block = TambBlockOp::create(builder, loc, TypeRange{i64}, ValueRange{a},
                                   IntegerAttr());
  ReturnOp::create(builder, loc);
  // A type that is not wrapped is passed through unchanged, both for the block argument and for
  // the internal result type. This lets the builder finish, so that the verifier can report the
  // mistake.
  EXPECT_EQ(block.getBody().getArgument(0).getType(), i32);
  EXPECT_EQ(block.getInternalResultTypes(), TypeVector({i64}));
  EXPECT_NE(verifyAndCollect(module).find(
                "'ostrel.sblock.tamb' op TambBlockOp inputs must be "
                "tamb::ValueType but got 'i32'"),
            std::string::npos);
  // The terminator's check reads the output as it is.
  auto terminator =
      cast<BlockReturnOp>(block.getBody().front().getTerminator());
  // The block has one output and its terminator no operands, so the count check fails even though
  // the output's type is itself invalid.
  EXPECT_NE(verifyAndCollect(terminator)
                .find("number of operands must match number of block outputs"),
            std::string::npos);
  module->erase();
}

//===----------------------------------------------------------------------===//
// Pipeline header
//===----------------------------------------------------------------------===//

TEST_F(MethodsTest, PipelineHeaderBuilders) {
  ModuleOp module = makeClass();
  Type clock = quon::ClockType::get(&context);
  auto method = MethodOp::create(
      builder, loc, innerSym("m"), builder.getFunctionType({}, {}),
      builder.getArrayAttr({}), ArrayAttr(), ArrayAttr());
  builder.setInsertionPointToEnd(&method.getBody().emplaceBlock());
  // Without explicit types the builder supplies all four results: the clock and three i1 values.
  auto inferred = PipelineHeaderOp::create(builder, loc);
  EXPECT_EQ(SmallVector<Type>(inferred->getResultTypes()),
            SmallVector<Type>({clock, i1, i1, i1}));
  ReturnOp::create(builder, loc);
  EXPECT_EQ(verifyAndCollect(module), "");

  struct Case {
    SmallVector<Type> types;
    std::string message;
  };
  // Each list breaks one rule: a first result that is no clock, an i32 where i1 is needed, and
  // three results instead of four.
  Case cases[] = {
      {{i1, i1, i1, i1},
       "'ostrel.pipeline.header' op result #0 must be A type for "
       "clock-carrying wires, but got 'i1'"},
      {{clock, i1, i32, i1},
       "'ostrel.pipeline.header' op result #2 must be 1-bit signless "
       "integer, but got 'i32'"},
      {{clock, i1, i1}, "'ostrel.pipeline.header' op expected 4 results"},
  };
  for (const Case &c : cases) {
    // Placed before the valid header, so the faulty one never lands behind the method's
    // terminator.
    builder.setInsertionPoint(inferred);
    auto header = PipelineHeaderOp::create(builder, loc, TypeRange(c.types));
    // Compares only as many characters as the case gives, since the collected text may go on after
    // them.
    EXPECT_EQ(verifyAndCollect(header).substr(0, c.message.size()), c.message);
    header->erase();
  }
  // The overload with one type per result checks nothing itself either; the i1 in the clock's
  // place is found by the verifier.
  auto separate = PipelineHeaderOp::create(builder, loc, i1, i1, i1, i1);
  EXPECT_NE(verifyAndCollect(separate).find("result #0 must be"),
            std::string::npos);
  module->erase();
}

//===----------------------------------------------------------------------===//
// Fatal builder errors
//===----------------------------------------------------------------------===//

using MethodsDeathTest = MethodsTest;

TEST_F(MethodsDeathTest, GenericBuildersWithWrongKindsAreFatal) {
  // A string attribute where a type attribute belongs. The generic builder has no way to return a
  // failure, so a property of the wrong kind must stop the program, unlike the conversions above
  // that report and fail.
  expectGenericBuilderIsFatal<MethodOp>(
      builder.getNamedAttr("function_type", builder.getStringAttr("() -> ()")));
  // A flat symbol is the wrong kind for `callee`, which holds an inner reference.
  expectGenericBuilderIsFatal<CallOp>(
      builder.getNamedAttr("callee", FlatSymbolRefAttr::get(&context, "m")));
}

} // namespace
