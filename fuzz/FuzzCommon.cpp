//===- FuzzCommon.cpp - Shared driver of the ostrel fuzz targets ----------===//

#include "FuzzCommon.h"

#include "roundtrip/RoundTrip.h"

#include "brell/BrellAttributes.h"
#include "ostrel/OstrelTypes.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/SymbolTable.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>

using namespace mlir;

namespace vantric::ostrel::fuzz {

const DialectRegistry &getRegistry() {
  static const DialectRegistry *registry = [] {
    auto *result = new DialectRegistry;
    roundtrip::registerOstrelDialects(*result);
    return result;
  }();
  return *registry;
}

/// True if `module` holds something whose printing MLIR itself does not
/// round-trip in general, outside this project's dialects: an unregistered
/// operation whose name is not a plain `dialect.operation` (bytecode can name
/// an operation anything) or that has properties (bytecode can make them any
/// attribute, a location for one), or an attribute or type of a dialect that
/// is not loaded, kept as opaque text.
static bool hasForeignForms(ModuleOp module) {
  auto isOpaqueAttr = [](Attribute attr) { return isa<OpaqueAttr>(attr); };
  auto isOpaqueType = [](Type type) { return isa<OpaqueType>(type); };
  // `dialect.operation`: bytecode stores the two parts apart.
  auto isPlainName = [](StringRef name) {
    auto [dialect, operation] = name.split('.');
    return !dialect.empty() && !operation.empty() && !name.ends_with(".") &&
           !name.contains("..") && llvm::all_of(name, [](char c) {
             return llvm::isAlnum(c) || c == '_' || c == '.' || c == '$' ||
                    c == '-';
           });
  };
  WalkResult result = module.walk([&](Operation *op) {
    if (!op->isRegistered() && (!isPlainName(op->getName().getStringRef()) ||
                                op->getPropertiesAsAttribute()))
      return WalkResult::interrupt();
    bool opaque = false;
    auto check = [&](auto element) {
      element.walk([&](Attribute attr) { opaque |= isOpaqueAttr(attr); },
                   [&](Type type) { opaque |= isOpaqueType(type); });
    };
    check(op->getAttrDictionary());
    for (Type type : op->getResultTypes())
      check(type);
    for (Region &region : op->getRegions())
      for (Block &block : region)
        for (BlockArgument arg : block.getArguments())
          check(arg.getType());
    return opaque ? WalkResult::interrupt() : WalkResult::advance();
  });
  return result.wasInterrupted();
}

void checkInput(StringRef input) {
  if (input.size() > kMaxInputSize)
    return;
  // Threads would only add start-up cost to every input; the thread test of
  // the lit suite covers threading.
  MLIRContext context(getRegistry(), MLIRContext::Threading::DISABLED);
  context.allowUnregisteredDialects();
  ScopedDiagnosticHandler quiet(&context,
                                [](Diagnostic &) { return success(); });
  // The lexer reads the byte past the end, which must be a NUL: copy the
  // input into a string, which has one.
  std::string text = input.str();
  OwningOpRef<ModuleOp> module = roundtrip::parseModule(text, &context);
  if (!module || hasForeignForms(*module))
    return;
  std::string report;
  llvm::raw_string_ostream os(report);
  if (succeeded(roundtrip::checkRoundTrip(module.get(), os)))
    return;
  llvm::errs() << "ostrel fuzz: valid input failed a round-trip check\n"
               << report << "\n";
  std::abort();
}

} // namespace vantric::ostrel::fuzz
