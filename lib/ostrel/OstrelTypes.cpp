//===- OstrelTypes.cpp - Reference types ----------------------------------===//

#include "ostrel/OstrelTypes.h"
#include "ostrel/OstrelDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::ostrel;
using vantric::brell::InnerRefAttr;

#define GET_TYPEDEF_CLASSES
#include "ostrel/OstrelTypes.cpp.inc"

// Registers the generated types and defines the text form of scope references, which either name a
// scope or are opaque, meaning they hold a null inner reference. Parsing and printing must agree
// on that split.
void OstrelDialect::registerTypes() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "ostrel/OstrelTypes.cpp.inc"
      >();
}

bool vantric::ostrel::isOpaqueScopeRefType(Type type) {
  auto scopeRef = dyn_cast_or_null<ScopeRefType>(type);
  return scopeRef && !scopeRef.getScopeRef();
}

//===----------------------------------------------------------------------===//
// ScopeRefType
//===----------------------------------------------------------------------===//

Type ScopeRefType::parse(AsmParser &parser) {
  MLIRContext *ctx = parser.getContext();
  // Parse functions convert to true on failure, so this branch is taken when no '<' follows, and
  // the bare type becomes the opaque one.
  if (parser.parseOptionalLess())
    return get(ctx);
  SMLoc loc = parser.getNameLoc();
  SymbolRefAttr ref;
  if (parser.parseAttribute(ref) || parser.parseGreater())
    return {};
  // The location was saved before the attribute was read, so a conversion error points at the
  // symbol.
  auto scopeRef =
      InnerRefAttr::fromSymbolRef([&] { return parser.emitError(loc); }, ref);
  if (!scopeRef)
    return {};
  return get(ctx, scopeRef);
}

void ScopeRefType::print(AsmPrinter &printer) const {
  if (InnerRefAttr ref = getScopeRef())
    ref.print(printer);
}
