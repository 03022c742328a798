//===- BuildersTest.cpp - The builders a frontend writes with -------------===//
//
// The short forms: names as text, instances from their unit, calls from their
// method, paths from instances, accesses from their declaration, a design
// with its body; the names the verifier rejects on every operation that
// defines one; the fresh names of a namespace.
//
//===----------------------------------------------------------------------===//

#include "TestSupport.h"

#include "brell/InnerSymbolNamespace.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/Dialect/MemRef/IR/MemRef.h"

#include "llvm/Support/raw_ostream.h"

#include <functional>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {

// Builds designs through the typed create calls and checks the outcome in three ways: the types
// the builders infer, the verifier's messages and the printed text. The fixture supplies one
// module, with the builder at the end of its body, so a test starts by creating its design there.
// The create calls insert wherever the builder last stood, so their order and the insertion point
// set before them decide the nesting. The rejection table works in separate modules instead, since
// each row must fail on its own.
class BuildersTest : public test::OstrelTest {
protected:
  BuildersTest() : builder(&context), loc(builder.getUnknownLoc()) {
    // Operations can be created only once their dialect is loaded, so this comes before any create
    // call.
    context.loadDialect<OstrelDialect, memref::MemRefDialect>();
    module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
  }

  std::string print() {
    std::string text;
    llvm::raw_string_ostream os(text);
    module->print(os);
    return text;
  }

  // Declared before loc: members are initialised in declaration order, and loc is taken from the
  // builder.
  OpBuilder builder;
  Location loc;
  // Owns the IR. As a member of the derived fixture it is destroyed before the inherited context
  // that its operations live in.
  OwningOpRef<ModuleOp> module;
};

TEST_F(BuildersTest, ShortFormsBuildAVerifiedDesign) {
  Type i32 = builder.getI32Type();
  // Assigned inside the body callback and used after it returns. Operation classes are thin
  // handles, so these still refer to the operations in the design.
  ClassOp adder;
  InputPortOp in;
  VarOp count;
  MethodOp twice;
  auto design = DesignOp::create(builder, loc, "top", [&](OpBuilder &b) {
    adder = ClassOp::create(b, loc, "Adder", b.getStringAttr("adder"));
    // Puts the builder back in the design's body when the callback ends, since the lines below
    // move it into the class and then into the method.
    OpBuilder::InsertionGuard guard(b);
    b.setInsertionPointToStart(&adder.getBody().front());
    in = InputPortOp::create(b, loc, "in", i32, b.getStringAttr("in"));
    auto out = OutputPortOp::create(b, loc, "out", i32);
    auto value = PortReadOp::create(b, loc, in);
    PortWriteOp::create(b, loc, out, value);
    auto wire = InputWireOp::create(b, loc, "w", i32);
    OutputWireOp::create(b, loc, "o", wire.getOutput());
    // An empty shape makes a rank-zero memref, printed as memref<i32>.
    count = VarOp::create(b, loc, "count", MemRefType::get({}, i32));
    twice = MethodOp::create(b, loc, "twice", b.getFunctionType({i32}, {i32}),
                             {"x"});
    b.setInsertionPointToStart(&twice.getBody().front());
    // Hands the single i32 argument straight back, which satisfies the (i32) -> i32 signature.
    ReturnOp::create(b, loc, twice.getBody().getArguments());
  });
  // The code below calls front() on this region, so a wrong block count has to stop the test here.
  ASSERT_EQ(design.getBody().getBlocks().size(), 1u);

  builder.setInsertionPointToEnd(&design.getBody().front());
  auto regs = ContainerOp::create(builder, loc, "Regs", false, StringAttr());
  auto core = ContainerOp::create(builder, loc, "Core", true, StringAttr());
  builder.setInsertionPointToStart(&core.getBody().front());
  auto instance = InstanceOp::create(builder, loc, "adder", adder);
  // The type comes from the class passed in: design name plus class name, printed as
  // !ostrel.scoperef<@top::@Adder>.
  EXPECT_EQ(instance.getResult().getType(),
            ScopeRefType::get(&context, brell::getInnerRefTo(adder)));
  ContainerInstanceOp::create(builder, loc, "regs", regs);
  auto access = GetPortOp::create(builder, loc, instance.getResult(), in);
  // Both the data type and the direction are read off the declaration: an i32 input port gives
  // portref<in i32>.
  EXPECT_EQ(access.getType(), PortRefType::get(&context, i32, Direction::In));
  auto var = GetVarOp::create(builder, loc, instance.getResult(), count);
  // A variable access has the variable's own memref type, with no reference type wrapped around
  // it.
  EXPECT_EQ(var.getType(), count.getType());
  auto path =
      PathOp::create(builder, loc, ArrayRef<UnitInstanceOpInterface>{instance});
  EXPECT_EQ(path.getType(), instance.getResult().getType());

  // Leaves Core's body, so that User becomes its sibling in the design.
  builder.setInsertionPointToEnd(&design.getBody().front());
  auto user = ClassOp::create(builder, loc, "User", StringAttr());
  builder.setInsertionPointToStart(&user.getBody().front());
  auto run = MethodOp::create(builder, loc, "run",
                              builder.getFunctionType({i32}, {i32}), {"x"});
  builder.setInsertionPointToStart(&run.getBody().front());
  // The callee is a method of Adder called from User. The reference prints as <@top::@twice>,
  // without the class, because these symbols are named within the whole design. The result types
  // are copied from the callee's signature.
  auto call = CallOp::create(builder, loc, twice, run.getBody().getArguments());
  EXPECT_EQ(call.getResultTypes(), twice.getFunctionType().getResults());
  ReturnOp::create(builder, loc, call.getResults());

  EXPECT_EQ(verifyAndCollect(*module), "");
  std::string text = print();
  // Searches for fragments instead of comparing the whole text, so unrelated printing changes
  // don't matter. Value names follow the symbols given to the builders: the instance "adder"
  // prints as %adder, and run's argument "x" as %x.
  for (StringRef expected : {
           "%adder = ostrel.instance @adder, <@top::@Adder>",
           "ostrel.container.instance @regs, <@top::@Regs>",
           "ostrel.get_port %adder, @in : !ostrel.scoperef<@top::@Adder> -> "
           "!ostrel.portref<in i32>",
           "ostrel.get_var %adder, @count : !ostrel.scoperef<@top::@Adder> -> "
           "memref<i32>",
           "ostrel.path [#ostrel.step<child, @adder : "
           "!ostrel.scoperef<@top::@Adder>>",
           "ostrel.call <@top::@twice>(%x) : (i32) -> i32",
       })
    EXPECT_NE(text.find(expected.str()), std::string::npos) << expected.str();
}

TEST_F(BuildersTest, DesignBodyBuilderIsOptional) {
  // A null callback still gives the design its one block, so it verifies. The create call without
  // a body argument, used in DialectTest, leaves the region empty.
  auto design = DesignOp::create(builder, loc, "top", /*bodyBuilder=*/{});
  EXPECT_EQ(design.getBody().getBlocks().size(), 1u);
  EXPECT_EQ(verifyAndCollect(*module), "");
}

/// Each row builds, into the design `top`'s body, something carrying a name
/// the verifier must reject, and the message it must give.
struct RejectedName {
  const char *what;
  // Receives a builder at the start of the design's body. It may leave the builder anywhere,
  // because the builder is dropped after the row.
  std::function<void(OpBuilder &, Location)> build;
  // Matched as a substring of everything the verifier reports.
  const char *message;
};

TEST_F(BuildersTest, VerifierRejectsNamesThatDoNotReadBack) {
  const char *empty = "inner symbol cannot have an empty name";
  // Wraps the operations of a row in a valid class. The guard returns the builder to the design's
  // body, so a row can go on to add a second unit after it.
  auto inClass = [](OpBuilder &b, Location loc,
                    llvm::function_ref<void(OpBuilder &)> fn) {
    auto unit = ClassOp::create(b, loc, "Unit", StringAttr());
    OpBuilder::InsertionGuard guard(b);
    b.setInsertionPointToStart(&unit.getBody().front());
    fn(b);
  };
  std::vector<RejectedName> rows = {
      {"class",
       [](OpBuilder &b, Location loc) {
         ClassOp::create(b, loc, "", StringAttr());
       },
       empty},
      {"container",
       [](OpBuilder &b, Location loc) {
         ContainerOp::create(b, loc, "", true, StringAttr());
       },
       empty},
      {"input port",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           InputPortOp::create(b, loc, "", b.getI1Type());
         });
       },
       empty},
      {"output port",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           OutputPortOp::create(b, loc, "", b.getI1Type());
         });
       },
       empty},
      {"input wire",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           InputWireOp::create(b, loc, "", b.getI1Type());
         });
       },
       empty},
      {"output wire",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           // The output wire needs a value to drive it; this one is properly named, so the empty
           // name is the only error.
           auto wire = InputWireOp::create(b, loc, "w", b.getI1Type());
           OutputWireOp::create(b, loc, "", wire.getOutput());
         });
       },
       empty},
      {"variable",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           VarOp::create(b, loc, "", MemRefType::get({}, b.getI1Type()));
         });
       },
       empty},
      {"method",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           auto method =
               MethodOp::create(b, loc, "", b.getFunctionType({}, {}), {});
           b.setInsertionPointToStart(&method.getBody().front());
           // Terminates the body, so that a missing terminator is not what the verifier complains
           // about.
           ReturnOp::create(b, loc);
         });
       },
       empty},
      {"dataflow method",
       [&](OpBuilder &b, Location loc) {
         inClass(b, loc, [&](OpBuilder &b) {
           auto method = DataflowMethodOp::create(
               b, loc, "", b.getFunctionType({}, {}), {});
           b.setInsertionPointToStart(&method.getBody().front());
           ReturnOp::create(b, loc);
         });
       },
       empty},
      {"instance",
       [&](OpBuilder &b, Location loc) {
         // Created in the design before the class, so the instance refers to a unit that exists
         // and only its own name is wrong.
         auto target = ClassOp::create(b, loc, "Target", StringAttr());
         inClass(b, loc,
                 [&](OpBuilder &b) { InstanceOp::create(b, loc, "", target); });
       },
       empty},
      {"container instance",
       [&](OpBuilder &b, Location loc) {
         auto target =
             ContainerOp::create(b, loc, "Target", false, StringAttr());
         inClass(b, loc, [&](OpBuilder &b) {
           ContainerInstanceOp::create(b, loc, "", target);
         });
       },
       empty},
      {"one name in two units",
       [&](OpBuilder &b, Location loc) {
         // Each "clk" is unique within its unit, yet the second is rejected: inner symbols share
         // one namespace across the design.
         inClass(b, loc, [&](OpBuilder &b) {
           InputPortOp::create(b, loc, "clk", b.getI1Type());
         });
         auto other = ContainerOp::create(b, loc, "Other", true, StringAttr());
         b.setInsertionPointToStart(&other.getBody().front());
         InputPortOp::create(b, loc, "clk", b.getI1Type());
       },
       "redefinition of inner symbol named 'clk'"},
  };
  for (const RejectedName &row : rows) {
    // A new module for each row keeps one row's invalid IR from failing the next.
    OwningOpRef<ModuleOp> holder = ModuleOp::create(loc);
    OpBuilder b = OpBuilder::atBlockEnd(holder->getBody());
    auto design = DesignOp::create(b, loc, "top", {});
    b.setInsertionPointToStart(&design.getBody().front());
    row.build(b, loc);
    std::string messages;
    {
      // Returning success marks the diagnostic as handled, so it is collected here and not passed
      // on. The enclosing block unregisters the handler before the messages are examined.
      ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
        messages += diag.str() + "\n";
        return success();
      });
      EXPECT_TRUE(failed(verify(*holder))) << row.what;
    }
    EXPECT_NE(messages.find(row.message), std::string::npos)
        << row.what << ": " << messages;
  }
}

TEST_F(BuildersTest, FreshNamesAreNeverEmpty) {
  // Made from the context alone, so no name is taken at the start. An empty request falls back to
  // "sym"; the next one finds it taken and gets "sym_0". Asking for "sym" outright then gives
  // "sym_1", while the unused "clk" comes back unchanged.
  brell::InnerSymbolNamespace names(&context);
  EXPECT_EQ(names.newName("").getValue(), "sym");
  EXPECT_EQ(names.newName("").getValue(), "sym_0");
  EXPECT_EQ(names.newName("sym").getValue(), "sym_1");
  EXPECT_EQ(names.newName("clk").getValue(), "clk");
}

TEST_F(BuildersTest, NamesFromANamespaceVerifyAndReadBack) {
  auto design = DesignOp::create(builder, loc, "top", {});
  // One namespace serves both the unit and the port inside it, since the two would clash if both
  // were called "sym".
  brell::InnerSymbolNamespace names(design);
  builder.setInsertionPointToStart(&design.getBody().front());
  auto unit = ContainerOp::create(builder, loc, names.newName("").getValue(),
                                  true, StringAttr());
  builder.setInsertionPointToStart(&unit.getBody().front());
  InputPortOp::create(builder, loc, names.newName("").getValue(),
                      builder.getI1Type());
  EXPECT_EQ(verifyAndCollect(*module), "");
  // The custom form must parse again, which a name that was printed empty could not guarantee.
  OwningOpRef<ModuleOp> reread = parseSourceString<ModuleOp>(print(), &context);
  ASSERT_TRUE(reread);
  EXPECT_TRUE(succeeded(verify(*reread)));
}

//===----------------------------------------------------------------------===//
// Fatal builder errors
//===----------------------------------------------------------------------===//

using BuildersDeathTest = BuildersTest;

TEST_F(BuildersDeathTest, PathOfNoInstancesIsFatal) {
  // Runs the death test in a re-executed process instead of a plain fork, which is unreliable when
  // other threads exist, as they may with an MLIR context.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No step, nothing to infer the path's type from.
  EXPECT_DEATH(
      PathOp::create(builder, loc, ArrayRef<UnitInstanceOpInterface>()),
      "Failed to infer result type");
}

} // namespace
