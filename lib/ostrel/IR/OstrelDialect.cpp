//===- OstrelDialect.cpp - Dialect registration, enumerations, path steps -===//

#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelAttributes.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelTypes.h"

#include "mlir/Bytecode/BytecodeImplementation.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric::ostrel;

#include "ostrel/IR/OstrelDialect.cpp.inc"
#include "ostrel/IR/OstrelEnums.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "ostrel/IR/OstrelAttributes.cpp.inc"

namespace {
/// Compact bytecode encodings of the reference types and path steps: a kind
/// code and the parts, instead of their text.
struct OstrelBytecodeInterface : public BytecodeDialectInterface {
  /// The kind codes. Never renumber: stored files depend on them.
  enum TypeKind : uint64_t {
    // Stands alone: the code 0 is the whole encoding of a scope reference that names nothing.
    kOpaqueScopeRef = 0,
    // Followed by one attribute, the inner reference that the type names.
    kNamedScopeRef = 1,
    // Followed by the data type as a type attribute, then the direction as a varint.
    kPortRef = 2,
  };
  enum AttrKind : uint64_t {
    kPathStep = 0,
  };

  OstrelBytecodeInterface(Dialect *dialect)
      : BytecodeDialectInterface(dialect) {}

  // Mirrors writeType: each case must read the same fields in the same order as they were written,
  // since nothing in the stream labels them. A null type tells the caller that reading failed.
  Type readType(DialectBytecodeReader &reader) const override {
    uint64_t kind;
    if (failed(reader.readVarInt(kind)))
      return {};
    MLIRContext *ctx = getContext();
    switch (kind) {
    case kOpaqueScopeRef:
      return ScopeRefType::get(ctx);
    case kNamedScopeRef: {
      vantric::brell::InnerRefAttr ref;
      // The typed read also fails when the stored attribute is not an inner reference, so the type
      // is never built from another kind.
      if (failed(reader.readAttribute(ref)))
        return {};
      return ScopeRefType::get(ctx, ref);
    }
    case kPortRef: {
      TypeAttr portType;
      uint64_t direction;
      if (failed(reader.readAttribute(portType)) ||
          failed(reader.readVarInt(direction)))
        return {};
      // The number comes from the file, so it is looked up among the declared directions rather
      // than cast; an undeclared value yields nothing and is reported below.
      std::optional<Direction> dir = symbolizeDirection(direction);
      if (!dir) {
        reader.emitError() << "invalid port direction " << direction;
        return {};
      }
      return PortRefType::get(ctx, portType, *dir);
    }
    default:
      reader.emitError() << "unknown ostrel type kind " << kind;
      return {};
    }
  }

  // Both failure returns come before the first write, so a type that falls back to text leaves no
  // partial encoding behind.
  LogicalResult writeType(Type type,
                          DialectBytecodeWriter &writer) const override {
    if (auto scopeRef = dyn_cast<ScopeRefType>(type)) {
      // The missing reference picks the kind code, so an opaque type comes back through the
      // one-argument getter and not as a named type with a null reference.
      if (!scopeRef.getScopeRef()) {
        writer.writeVarInt(kOpaqueScopeRef);
        return success();
      }
      writer.writeVarInt(kNamedScopeRef);
      writer.writeAttribute(scopeRef.getScopeRef());
      return success();
    }
    if (auto portRef = dyn_cast<PortRefType>(type)) {
      // A port reference built with a null data type has no encoding;
      // the writer falls back to its text.
      if (!portRef.getPortType())
        return failure();
      writer.writeVarInt(kPortRef);
      writer.writeAttribute(portRef.getPortTypeAttr());
      writer.writeVarInt(static_cast<uint64_t>(portRef.getDirection()));
      return success();
    }
    return failure();
  }

  Attribute readAttribute(DialectBytecodeReader &reader) const override {
    uint64_t kind;
    if (failed(reader.readVarInt(kind)))
      return {};
    if (kind != kPathStep) {
      reader.emitError() << "unknown ostrel attribute kind " << kind;
      return {};
    }
    uint64_t direction;
    Type type;
    FlatSymbolRefAttr child;
    // The child is optional in the encoding because a parent step has none; it then reads as null
    // without an error.
    if (failed(reader.readVarInt(direction)) || failed(reader.readType(type)) ||
        failed(reader.readOptionalAttribute(child)))
      return {};
    std::optional<PathDirection> dir = symbolizePathDirection(direction);
    if (!dir) {
      reader.emitError() << "invalid path direction " << direction;
      return {};
    }
    // The fields can each be well formed and still not fit together, for example a child direction
    // with no name. The checked getter runs PathStepAttr::verify and reports that as a read error,
    // where the plain getter would assert or let it through.
    return PathStepAttr::getChecked([&] { return reader.emitError(); },
                                    getContext(), *dir, type, child);
  }

  LogicalResult writeAttribute(Attribute attr,
                               DialectBytecodeWriter &writer) const override {
    auto step = dyn_cast<PathStepAttr>(attr);
    // Steps built unchecked (without a type) keep their text form.
    if (!step || !step.getType())
      return failure();
    writer.writeVarInt(kPathStep);
    writer.writeVarInt(static_cast<uint64_t>(step.getDirection()));
    writer.writeType(step.getType());
    // Records whether a child is present as well as its value, which readAttribute relies on for
    // steps without one.
    writer.writeOptionalAttribute(step.getChild());
    return success();
  }
};
} // namespace

void OstrelDialect::initialize() {
  addInterfaces<OstrelBytecodeInterface>();
  registerTypes();
  registerAttributes();
  // The included list expands to the operation classes, separated by commas, as the template
  // arguments of this call.
  addOperations<
#define GET_OP_LIST
#include "ostrel/IR/OstrelOps.cpp.inc"
      >();
}

void OstrelDialect::registerAttributes() {
  // Registration needs the complete attribute storage classes, which the GET_ATTRDEF_CLASSES
  // include above brings into this file.
  addAttributes<
#define GET_ATTRDEF_LIST
#include "ostrel/IR/OstrelAttributes.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// PathStepAttr
//===----------------------------------------------------------------------===//

LogicalResult PathStepAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                                   PathDirection direction, Type type,
                                   FlatSymbolRefAttr child) {
  // The name and the direction must agree: a child step to @a passes, a child step without a name
  // fails here, and a parent step with @a fails at the next check.
  if (direction == PathDirection::Child && !child)
    return emitError() << "ostrel.step 'child' must specify an instance name";
  if (direction == PathDirection::Parent && child)
    return emitError()
           << "ostrel.step 'parent' may not specify an instance name";
  // An empty name has no textual form.
  if (child && child.getValue().empty())
    return emitError()
           << "ostrel.step 'child' may not specify an empty instance name";
  // Tolerates a null type, which plain isa would not, so a step without a type gets a diagnostic
  // instead of a crash.
  if (!isa_and_nonnull<ScopeRefType>(type))
    return emitError() << "ostrel.step type must be an !ostrel.scoperef type";
  return success();
}
