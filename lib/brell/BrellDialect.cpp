//===- BrellDialect.cpp - Hardware structure dialect ----------------------===//

#include "brell/BrellDialect.h"
#include "brell/BrellAttributes.h"
#include "brell/BrellOpInterfaces.h"

#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

#include <atomic>
#include <mutex>

using namespace mlir;
using namespace vantric::brell;

#include "brell/BrellDialect.cpp.inc"

/// Whether `prop` is the common case, one public symbol on field 0, which
/// has a short printed form and encoding.
static bool isPlain(InnerSymPropertiesAttr prop) {
  return prop.getFieldID() == 0 &&
         prop.getSymVisibility() ==
             cast<BrellDialect>(prop.getDialect()).getPublicVisibility();
}

namespace vantric::brell::detail {
/// The storage of InnerSymAttr. Nearly every inner symbol is the common
/// case, one public name on field 0; it is kept as the name alone, so that
/// it costs one uniqued object instead of three. A list of properties that
/// is one such symbol is keyed the same way, so that both spellings are one
/// attribute.
struct InnerSymAttrStorage : public AttributeStorage {
  /// The name of a plain symbol, or null and the properties of any other.
  using KeyTy = std::pair<StringAttr, ArrayRef<InnerSymPropertiesAttr>>;

  InnerSymAttrStorage(StringAttr plainName,
                      ArrayRef<InnerSymPropertiesAttr> props)
      : plainName(plainName), props(props) {}

  static KeyTy getKey(StringAttr name) { return {name, {}}; }
  static KeyTy getKey(ArrayRef<InnerSymPropertiesAttr> props) {
    if (props.size() == 1 && isPlain(props.front()))
      return {props.front().getName(), {}};
    return {StringAttr(), props};
  }

  bool operator==(const KeyTy &key) const {
    return key.first == plainName && key.second == props;
  }
  static llvm::hash_code hashKey(const KeyTy &key) {
    return llvm::hash_combine(key.first, llvm::hash_combine_range(key.second));
  }

  static InnerSymAttrStorage *construct(AttributeStorageAllocator &allocator,
                                        const KeyTy &key) {
    return new (allocator.allocate<InnerSymAttrStorage>())
        InnerSymAttrStorage(key.first, allocator.copyInto(key.second));
  }

  ArrayRef<InnerSymPropertiesAttr> getProps() const {
    if (!plainName)
      return props;
    // Uniqued attributes are shared between threads: the properties of a
    // plain symbol are made once, by whichever thread asks first.
    if (!plainPropsMade.load(std::memory_order_acquire)) {
      std::call_once(plainPropsOnce, [&] {
        auto &dialect = cast<BrellDialect>(getAbstractAttribute().getDialect());
        plainProps = InnerSymPropertiesAttr::get(
            dialect.getContext(), plainName, 0, dialect.getPublicVisibility());
        plainPropsMade.store(true, std::memory_order_release);
      });
    }
    return plainProps;
  }

  /// What MLIR's attribute walkers and replacers see: the properties,
  /// whichever way they are stored.
  std::tuple<ArrayRef<InnerSymPropertiesAttr>> getAsKey() const {
    return {getProps()};
  }

  StringAttr plainName;
  ArrayRef<InnerSymPropertiesAttr> props;
  mutable InnerSymPropertiesAttr plainProps;
  mutable std::atomic<bool> plainPropsMade = false;
  mutable std::once_flag plainPropsOnce;
};
} // namespace vantric::brell::detail

#define GET_ATTRDEF_CLASSES
#include "brell/BrellAttributes.cpp.inc"

#include "brell/BrellOpInterfaces.cpp.inc"

//===----------------------------------------------------------------------===//
// Construction shared by the parser and the bytecode reader
//===----------------------------------------------------------------------===//

static LogicalResult
verifyInnerSymName(function_ref<InFlightDiagnostic()> emitError,
                   StringAttr name) {
  if (!name || name.getValue().empty())
    return emitError() << "inner symbol cannot have an empty name";
  return success();
}

/// The inner symbol of the common case: `name`, public, on field 0. Checked
/// like every other symbol, so that an empty name is reported.
static InnerSymAttr
getPlainInnerSym(function_ref<InFlightDiagnostic()> emitError,
                 StringAttr name) {
  if (failed(verifyInnerSymName(emitError, name)))
    return {};
  return InnerSymAttr::get(name);
}

/// An inner symbol keeps its properties in field order, whatever order the
/// text or the file lists them in: the verifier's check for a repeated field
/// relies on it, and the printed form reads back the same.
static InnerSymAttr
getInnerSymInFieldOrder(MLIRContext *ctx,
                        MutableArrayRef<InnerSymPropertiesAttr> props) {
  llvm::sort(props, [](InnerSymPropertiesAttr a, InnerSymPropertiesAttr b) {
    return a.getFieldID() < b.getFieldID();
  });
  return InnerSymAttr::get(ctx, props);
}

//===----------------------------------------------------------------------===//
// Bytecode
//===----------------------------------------------------------------------===//

namespace {
/// Compact bytecode encodings of the brell attributes. Every design names
/// most of its operations with these, so they are written as a kind code and
/// their parts instead of as text.
struct BrellBytecodeInterface : public BytecodeDialectInterface {
  /// The kind codes. Never renumber: stored files depend on them.
  enum Kind : uint64_t {
    kInnerRef = 0,
    // One public symbol on field 0, the common case: just the name.
    kInnerSymPlain = 1,
    kInnerSym = 2,
    kInnerSymProperties = 3,
  };

  BrellBytecodeInterface(Dialect *dialect)
      : BytecodeDialectInterface(dialect) {}

  Attribute readAttribute(DialectBytecodeReader &reader) const override {
    uint64_t kind;
    if (failed(reader.readVarInt(kind)))
      return {};
    MLIRContext *ctx = getContext();
    switch (kind) {
    case kInnerRef: {
      StringAttr module, name;
      if (failed(reader.readAttribute(module)) ||
          failed(reader.readAttribute(name)))
        return {};
      return InnerRefAttr::getChecked([&] { return reader.emitError(); },
                                      module, name);
    }
    case kInnerSymPlain: {
      StringAttr name;
      if (failed(reader.readAttribute(name)))
        return {};
      return getPlainInnerSym([&] { return reader.emitError(); }, name);
    }
    case kInnerSym: {
      SmallVector<InnerSymPropertiesAttr> props;
      if (failed(reader.readAttributes(props)))
        return {};
      return getInnerSymInFieldOrder(ctx, props);
    }
    case kInnerSymProperties: {
      StringAttr name, visibility;
      uint64_t fieldID;
      if (failed(reader.readAttribute(name)) ||
          failed(reader.readVarInt(fieldID)) ||
          failed(reader.readAttribute(visibility)))
        return {};
      return InnerSymPropertiesAttr::getChecked(
          [&] { return reader.emitError(); }, ctx, name, fieldID, visibility);
    }
    default:
      reader.emitError() << "unknown brell attribute kind " << kind;
      return {};
    }
  }

  LogicalResult writeAttribute(Attribute attr,
                               DialectBytecodeWriter &writer) const override {
    if (auto ref = dyn_cast<InnerRefAttr>(attr)) {
      writer.writeVarInt(kInnerRef);
      writer.writeAttribute(ref.getModuleRef());
      writer.writeAttribute(ref.getName());
      return success();
    }
    if (auto sym = dyn_cast<InnerSymAttr>(attr)) {
      if (StringAttr name = sym.getPlainSymName()) {
        writer.writeVarInt(kInnerSymPlain);
        writer.writeAttribute(name);
        return success();
      }
      writer.writeVarInt(kInnerSym);
      writer.writeAttributes(sym.getProps());
      return success();
    }
    if (auto prop = dyn_cast<InnerSymPropertiesAttr>(attr)) {
      writer.writeVarInt(kInnerSymProperties);
      writer.writeAttribute(prop.getName());
      writer.writeVarInt(prop.getFieldID());
      writer.writeAttribute(prop.getSymVisibility());
      return success();
    }
    return failure();
  }
};
} // namespace

void BrellDialect::initialize() {
  addAttributes<
#define GET_ATTRDEF_LIST
#include "brell/BrellAttributes.cpp.inc"
      >();
  addInterfaces<BrellBytecodeInterface>();
  publicVisibility = StringAttr::get(getContext(), "public");
}

Attribute BrellDialect::parseAttribute(DialectAsmParser &parser,
                                       Type type) const {
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Attribute attr;
  OptionalParseResult result =
      generatedAttributeParser(parser, &mnemonic, type, attr);
  if (result.has_value())
    return attr;
  parser.emitError(loc) << "unknown attribute `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void BrellDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  if (auto sym = dyn_cast<InnerSymAttr>(attr)) {
    printer << InnerSymAttr::getMnemonic() << "<";
    sym.print(printer);
    printer << ">";
    return;
  }
  (void)generatedAttributePrinter(attr, printer);
}

//===----------------------------------------------------------------------===//
// InnerSymPropertiesAttr
//===----------------------------------------------------------------------===//

static constexpr llvm::StringLiteral kVisibilities[] = {"public", "private",
                                                        "nested"};

static bool isVisibility(StringRef text) {
  return llvm::is_contained(kVisibilities, text);
}

/// `<@name, fieldID, visibility>`
static Attribute parseInnerSymProperties(AsmParser &parser) {
  StringAttr name;
  uint64_t fieldID = 0;
  StringRef visibility;
  SMLoc visibilityLoc;
  if (parser.parseLess() || parser.parseSymbolName(name) ||
      parser.parseComma() || parser.parseInteger(fieldID) ||
      parser.parseComma())
    return {};
  visibilityLoc = parser.getCurrentLocation();
  if (parser.parseKeyword(&visibility) || parser.parseGreater())
    return {};
  if (!isVisibility(visibility)) {
    parser.emitError(visibilityLoc, "expected 'public', 'private' or 'nested'");
    return {};
  }
  return InnerSymPropertiesAttr::getChecked(
      [&] { return parser.emitError(visibilityLoc); }, parser.getContext(),
      name, fieldID, StringAttr::get(parser.getContext(), visibility));
}

Attribute InnerSymPropertiesAttr::parse(AsmParser &parser, Type) {
  return parseInnerSymProperties(parser);
}

void InnerSymPropertiesAttr::print(AsmPrinter &printer) const {
  printer << "<";
  printer.printSymbolName(getName().getValue());
  printer << ", " << getFieldID() << ", " << getSymVisibility().getValue()
          << ">";
}

LogicalResult
InnerSymPropertiesAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                               StringAttr name, uint64_t fieldID,
                               StringAttr visibility) {
  if (failed(verifyInnerSymName(emitError, name)))
    return failure();
  if (!visibility || !isVisibility(visibility.getValue()))
    return emitError() << "inner symbol visibility must be 'public', "
                          "'private' or 'nested'";
  return success();
}

//===----------------------------------------------------------------------===//
// InnerSymAttr
//===----------------------------------------------------------------------===//

ArrayRef<InnerSymPropertiesAttr> InnerSymAttr::getProps() const {
  return getImpl()->getProps();
}

StringAttr InnerSymAttr::getPlainSymName() const {
  return getImpl()->plainName;
}

StringAttr InnerSymAttr::getSymIfExists(uint64_t fieldID) const {
  if (StringAttr name = getPlainSymName())
    return fieldID == 0 ? name : StringAttr();
  for (InnerSymPropertiesAttr prop : getImpl()->props)
    if (prop.getFieldID() == fieldID)
      return prop.getName();
  return {};
}

size_t InnerSymAttr::size() const {
  return getPlainSymName() ? 1 : getImpl()->props.size();
}

/// The body of an inner symbol: `@name` for one public field-0 symbol,
/// otherwise `[<@name, id, visibility>, ...]`. Inside the full attribute form
/// the body is wrapped in angle brackets.
static Attribute parseInnerSymBody(AsmParser &parser) {
  MLIRContext *ctx = parser.getContext();
  StringAttr name;
  SMLoc loc = parser.getCurrentLocation();
  if (succeeded(parser.parseOptionalSymbolName(name)))
    return getPlainInnerSym([&] { return parser.emitError(loc); }, name);

  SmallVector<InnerSymPropertiesAttr> props;
  auto parseElement = [&]() -> ParseResult {
    Attribute prop = parseInnerSymProperties(parser);
    if (!prop)
      return failure();
    props.push_back(cast<InnerSymPropertiesAttr>(prop));
    return success();
  };
  if (parser.parseCommaSeparatedList(AsmParser::Delimiter::Square, parseElement,
                                     " in inner symbol property list"))
    return {};
  return getInnerSymInFieldOrder(ctx, props);
}

Attribute InnerSymAttr::parse(AsmParser &parser, Type) {
  // The full form `#brell.inner_sym<...>` reaches here after the mnemonic
  // with a `<` next; the short form used inside operations has none.
  if (succeeded(parser.parseOptionalLess())) {
    Attribute attr = parseInnerSymBody(parser);
    if (!attr || parser.parseGreater())
      return {};
    return attr;
  }
  return parseInnerSymBody(parser);
}

void InnerSymAttr::print(AsmPrinter &printer) const {
  if (StringAttr name = getPlainSymName()) {
    printer.printSymbolName(name.getValue());
    return;
  }
  printer << "[";
  llvm::interleaveComma(getProps(), printer, [&](InnerSymPropertiesAttr prop) {
    prop.print(printer);
  });
  printer << "]";
}

void InnerSymAttr::printInOperation(OpAsmPrinter &printer) const {
  if (StringAttr name = getPlainSymName())
    printer.printSymbolName(name.getValue());
  else
    printer.printStrippedAttrOrType(*this);
}

//===----------------------------------------------------------------------===//
// InnerRefAttr
//===----------------------------------------------------------------------===//

InnerRefAttr
InnerRefAttr::fromSymbolRef(function_ref<InFlightDiagnostic()> emitError,
                            SymbolRefAttr ref) {
  if (ref.getNestedReferences().size() != 1) {
    emitError() << "expected @outer::@inner format";
    return {};
  }
  return getChecked(emitError, ref.getContext(),
                    FlatSymbolRefAttr::get(ref.getRootReference()),
                    ref.getLeafReference());
}

LogicalResult InnerRefAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                   FlatSymbolRefAttr tableRef,
                                   StringAttr name) {
  // Neither part would have a textual form.
  if (!tableRef || tableRef.getValue().empty())
    return emitError() << "inner reference cannot have an empty table name";
  if (!name || name.getValue().empty())
    return emitError() << "inner reference cannot have an empty inner name";
  return success();
}

/// Whether the text at `loc` is `::`, with the blanks and comments the lexer
/// allows between the two colons. A lone `:` ends a symbol reference and is
/// left for the caller, which reports the missing `>` at it.
static bool startsDoubleColon(SMLoc loc) {
  const char *cur = loc.getPointer();
  if (*cur != ':')
    return false;
  // This reads no further than the lexer does for the next token: up to the
  // first character that is neither blank nor in a comment, or the null
  // character at the end of the buffer.
  for (++cur;; ++cur) {
    if (*cur == '/' && cur[1] == '/') {
      while (*cur && *cur != '\n' && *cur != '\r')
        ++cur;
      if (!*cur)
        return false;
    } else if (*cur != ' ' && *cur != '\t' && *cur != '\n' && *cur != '\r') {
      return *cur == ':';
    }
  }
}

InnerRefAttr InnerRefAttr::parseAfterLess(AsmParser &parser, SMLoc loc) {
  auto emitError = [&] { return parser.emitError(loc); };
  // Anything but a symbol name is reported by the attribute parser.
  StringAttr table;
  if (failed(parser.parseOptionalSymbolName(table))) {
    SymbolRefAttr ref;
    if (parser.parseAttribute(ref) || parser.parseGreater())
      return {};
    return fromSymbolRef(emitError, ref);
  }
  // `::@name` parts are read name by name, as the symbol reference parser
  // reads them and with its diagnostics, without building the nested
  // reference only to take it apart: every scope reference type written in
  // a design passes here.
  StringAttr name;
  unsigned numNested = 0;
  while (startsDoubleColon(parser.getCurrentLocation())) {
    if (parser.parseColon() || parser.parseColon())
      return {};
    if (failed(parser.parseOptionalSymbolName(name))) {
      parser.emitError(parser.getCurrentLocation(),
                       "expected nested symbol reference identifier");
      return {};
    }
    ++numNested;
  }
  if (parser.parseGreater())
    return {};
  if (numNested != 1) {
    emitError() << "expected @outer::@inner format";
    return {};
  }
  return getChecked(emitError, parser.getContext(),
                    FlatSymbolRefAttr::get(table), name);
}

Attribute InnerRefAttr::parse(AsmParser &parser, Type) {
  SMLoc loc = parser.getCurrentLocation();
  if (parser.parseLess())
    return {};
  return parseAfterLess(parser, loc);
}

void InnerRefAttr::print(AsmPrinter &printer) const {
  printer << "<";
  printer.printSymbolName(getModuleRef().getValue());
  printer << "::";
  printer.printSymbolName(getName().getValue());
  printer << ">";
}
