//===- TestSupport.h - Fixture helpers shared by the unit tests -*- C++ -*-===//
//
// A base fixture owning the context, with the helpers every suite uses
// (parsing without verification, collecting diagnostics, finding ops), and
// a small dialect with a token type for the tests of non-token constraints.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_UNITTESTS_TESTSUPPORT_H
#define OSTREL_UNITTESTS_TESTSUPPORT_H

#include "brell/BrellOpInterfaces.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "gtest/gtest.h"

#include <string>

namespace vantric::ostrel::test {

//===----------------------------------------------------------------------===//
// A dialect with a token type, `!tokentest.token`
//===----------------------------------------------------------------------===//

/// A token type: values of it order operations and carry no data. It may
/// stand in a memref, so that memrefs of tokens can be written.
class TestTokenType
    : public mlir::Type::TypeBase<TestTokenType, mlir::Type, mlir::TypeStorage,
                                  mlir::MemRefElementTypeInterface::Trait> {
public:
  using Base::Base;
  static constexpr llvm::StringLiteral name = "tokentest.token";
};

class TokenTestDialect : public mlir::Dialect {
public:
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(TokenTestDialect)

  explicit TokenTestDialect(mlir::MLIRContext *context)
      : Dialect(getDialectNamespace(), context,
                mlir::TypeID::get<TokenTestDialect>()) {
    addTypes<TestTokenType>();
  }
  static llvm::StringRef getDialectNamespace() { return "tokentest"; }

  mlir::Type parseType(mlir::DialectAsmParser &parser) const override {
    if (parser.parseKeyword("token"))
      return {};
    return TestTokenType::get(getContext());
  }
  void printType(mlir::Type, mlir::DialectAsmPrinter &printer) const override {
    printer << "token";
  }
};

//===----------------------------------------------------------------------===//
// Base fixture
//===----------------------------------------------------------------------===//

/// Owns the context; each suite's fixture loads the dialects it needs in its
/// constructor.
class OstrelTest : public ::testing::Test {
protected:
  /// Parses `text` without verifying it, so that lookups and verifiers can
  /// be tried on IR that the verifier would reject.
  mlir::OwningOpRef<mlir::ModuleOp> parse(llvm::StringRef text) {
    mlir::ParserConfig config(&context, /*verifyAfterParse=*/false);
    return mlir::parseSourceString<mlir::ModuleOp>(text, config);
  }

  /// Runs `fn`, returning the diagnostics it reported joined by newlines.
  std::string collect(llvm::function_ref<void()> fn) {
    std::string messages;
    mlir::ScopedDiagnosticHandler handler(&context,
                                          [&](mlir::Diagnostic &diag) {
                                            messages += diag.str() + "\n";
                                            return mlir::success();
                                          });
    fn();
    return messages;
  }

  /// Verifies `op`, returning the diagnostics it reported joined by newlines.
  std::string verifyAndCollect(mlir::Operation *op) {
    return collect([&] { (void)mlir::verify(op); });
  }

  /// The last op of kind `OpT` under `root` (in walk order) whose field-0
  /// inner name is `name`, or null.
  template <typename OpT>
  static OpT findByInnerName(mlir::Operation *root, llvm::StringRef name) {
    OpT found;
    root->walk([&](OpT op) {
      if (auto sym =
              mlir::dyn_cast<brell::InnerSymbolOpInterface>(op.getOperation()))
        if (sym.getInnerName() == name)
          found = op;
    });
    return found;
  }

  /// The first op of kind `OpT` under `root` in walk order, or null.
  template <typename OpT> static OpT findFirst(mlir::Operation *root) {
    OpT found;
    root->walk([&](OpT op) {
      if (!found)
        found = op;
    });
    return found;
  }

  /// Expects the generic builder of `OpT`, given `attr` of the wrong kind for
  /// one of its properties, to stop the program.
  template <typename OpT>
  void expectGenericBuilderIsFatal(mlir::NamedAttribute attr) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    mlir::OpBuilder builder(&context);
    EXPECT_DEATH(
        {
          mlir::OperationState state(builder.getUnknownLoc(),
                                     OpT::getOperationName());
          OpT::build(builder, state, mlir::TypeRange(), mlir::ValueRange(),
                     {attr});
        },
        "Property conversion failed.")
        << OpT::getOperationName().str();
  }

  mlir::MLIRContext context;
};

} // namespace vantric::ostrel::test

#endif // OSTREL_UNITTESTS_TESTSUPPORT_H
