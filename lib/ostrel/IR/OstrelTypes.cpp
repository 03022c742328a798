//===- OstrelTypes.cpp - Reference types ----------------------------------===//

#include "ostrel/IR/OstrelTypes.h"
#include "ostrel/IR/OstrelDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::ostrel;
using vantric::brell::InnerRefAttr;

namespace vantric::ostrel::detail {
/// The storage of PortRefType: the data type and the direction.
struct PortRefTypeStorage : public TypeStorage {
  using KeyTy = std::tuple<Type, Direction>;

  PortRefTypeStorage(Type portType, Direction direction)
      : portType(portType), direction(direction) {}

  bool operator==(const KeyTy &key) const {
    return key == KeyTy(portType, direction);
  }
  static llvm::hash_code hashKey(const KeyTy &key) {
    return llvm::hash_combine(std::get<0>(key), std::get<1>(key));
  }

  static PortRefTypeStorage *construct(TypeStorageAllocator &allocator,
                                       const KeyTy &key) {
    return new (allocator.allocate<PortRefTypeStorage>())
        PortRefTypeStorage(std::get<0>(key), std::get<1>(key));
  }

  /// What MLIR's walkers and replacers see: the data type as a TypeAttr,
  /// then the direction. A replacement is built through the TypeAttr
  /// builder, so that a null type stays null.
  std::tuple<TypeAttr, Direction> getAsKey() const {
    return {portType ? TypeAttr::get(portType) : TypeAttr(), direction};
  }

  Type portType;
  Direction direction;
};
} // namespace vantric::ostrel::detail

/// The data type of a port reference: an attribute that must be a type
/// (`i32`, or an attribute alias of one). A type, the usual spelling, is
/// read as such, as the attribute parser would, but without making the
/// attribute that would hold it. A failure reports what it always has.
static ParseResult parsePortDataType(AsmParser &parser, Type &type) {
  OptionalParseResult result = parser.parseOptionalType(type);
  if (!result.has_value()) {
    TypeAttr attr;
    result = parser.parseAttribute(attr);
    if (succeeded(*result))
      type = attr.getValue();
  }
  if (failed(*result))
    return parser.emitError(parser.getCurrentLocation(),
                            "failed to parse PortRefType parameter "
                            "'portTypeAttr' which is to be a `TypeAttr`");
  return success();
}

static void printPortDataType(AsmPrinter &printer, Type type) {
  printer.printType(type);
}

#define GET_TYPEDEF_CLASSES
#include "ostrel/IR/OstrelTypes.cpp.inc"

void OstrelDialect::registerTypes() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "ostrel/IR/OstrelTypes.cpp.inc"
      >();
}

/// Whether a type body means the same type wherever it is written: one that
/// names no alias (`!alias`, `#alias`) and no type or attribute of another
/// dialect, whose meaning could depend on the file.
static bool isContextFree(StringRef body) {
  return body.find_first_of("!#") == StringRef::npos;
}

Type OstrelDialect::parseType(DialectAsmParser &parser) const {
  StringRef body = parser.getFullSymbolSpec();
  bool remember = isContextFree(body);
  bool threaded = getContext()->isMultithreadingEnabled();
  if (remember) {
    // A body parsed before is not read again: the lexer goes on after the
    // whole body whatever the dialect reads of it.
    std::optional<llvm::sys::SmartScopedReader<true>> lock;
    if (threaded)
      lock.emplace(parsedTypesMutex);
    auto it = parsedTypes.find(body);
    if (it != parsedTypes.end())
      return it->second;
  }

  SMLoc typeLoc = parser.getCurrentLocation();
  StringRef mnemonic;
  Type type;
  OptionalParseResult result = generatedTypeParser(parser, &mnemonic, type);
  if (!result.has_value()) {
    parser.emitError(typeLoc) << "unknown  type `" << mnemonic
                              << "` in dialect `" << getNamespace() << "`";
    return {};
  }
  if (remember && succeeded(*result) && type) {
    std::optional<llvm::sys::SmartScopedWriter<true>> lock;
    if (threaded)
      lock.emplace(parsedTypesMutex);
    parsedTypes.try_emplace(body, type);
  }
  return type;
}

void OstrelDialect::printType(Type type, DialectAsmPrinter &printer) const {
  (void)generatedTypePrinter(type, printer);
}

bool vantric::ostrel::isOpaqueScopeRefType(Type type) {
  auto scopeRef = dyn_cast_or_null<ScopeRefType>(type);
  return scopeRef && !scopeRef.getScopeRef();
}

//===----------------------------------------------------------------------===//
// PortRefType
//===----------------------------------------------------------------------===//

Type PortRefType::getPortType() const { return getImpl()->portType; }

Direction PortRefType::getDirection() const { return getImpl()->direction; }

//===----------------------------------------------------------------------===//
// ScopeRefType
//===----------------------------------------------------------------------===//

Type ScopeRefType::parse(AsmParser &parser) {
  MLIRContext *ctx = parser.getContext();
  if (parser.parseOptionalLess())
    return get(ctx);
  // A malformed reference is reported at the type, not at its `<`.
  InnerRefAttr scopeRef =
      InnerRefAttr::parseAfterLess(parser, parser.getNameLoc());
  if (!scopeRef)
    return {};
  return get(ctx, scopeRef);
}

void ScopeRefType::print(AsmPrinter &printer) const {
  if (InnerRefAttr ref = getScopeRef())
    ref.print(printer);
}
