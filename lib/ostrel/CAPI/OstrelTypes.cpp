//===- OstrelTypes.cpp - C API: reference types ---------------------------===//

#include "ostrel-c/OstrelTypes.h"

#include "support/CAPISupport.h"

#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelTypes.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// The C enumeration mirrors the dialect's, value for value.
static_assert(static_cast<int>(OstrelDirectionIn) ==
                  static_cast<int>(Direction::In),
              "direction values differ");
// ostrelPortRefTypeGetDirection casts between the two enumerations without a switch, so a
// renumbering on either side has to stop the build here.
static_assert(static_cast<int>(OstrelDirectionOut) ==
                  static_cast<int>(Direction::Out),
              "direction values differ");

//===----------------------------------------------------------------------===//
// PortRefType
//===----------------------------------------------------------------------===//

bool ostrelTypeIsAPortRefType(MlirType type) {
  return isa_and_nonnull<PortRefType>(unwrap(type));
}

MlirTypeID ostrelPortRefTypeGetTypeID() {
  return wrap(PortRefType::getTypeID());
}

MlirType ostrelPortRefTypeGet(MlirType portType, OstrelDirection direction) {
  Type type = unwrap(portType);
  // A C caller can pass any integer as the direction. One that matches no enumerator leaves the
  // optional empty, and the function then returns a null type.
  std::optional<Direction> value =
      symbolizeDirection(capi::getCEnumValue(direction));
  if (!type || !value)
    return {nullptr};
  // MLIR needs a dialect loaded in a context before its types can be created there, so the context
  // passes through withDialect first. It is taken from the port type, which keeps both types in
  // one context.
  return wrap(PortRefType::get(
      capi::withDialect<OstrelDialect>(type.getContext()), type, *value));
}

MlirType ostrelPortRefTypeGetPortType(MlirType type) {
  auto portRef = dyn_cast_or_null<PortRefType>(unwrap(type));
  // The explicit Type() gives a null handle for a null type or one of another kind.
  return wrap(portRef ? portRef.getPortType() : Type());
}

OstrelDirection ostrelPortRefTypeGetDirection(MlirType type) {
  auto portRef = dyn_cast_or_null<PortRefType>(unwrap(type));
  // A type that is not a port reference also yields OstrelDirectionIn, so the answer means
  // something only after ostrelTypeIsAPortRefType has returned true.
  return portRef ? static_cast<OstrelDirection>(portRef.getDirection())
                 : OstrelDirectionIn;
}

//===----------------------------------------------------------------------===//
// ScopeRefType
//===----------------------------------------------------------------------===//

bool ostrelTypeIsAScopeRefType(MlirType type) {
  return isa_and_nonnull<ScopeRefType>(unwrap(type));
}

bool ostrelIsOpaqueScopeRefType(MlirType type) {
  Type scope = unwrap(type);
  // The null test short-circuits, so isOpaqueScopeRefType only sees a real type.
  return scope && isOpaqueScopeRefType(scope);
}

MlirTypeID ostrelScopeRefTypeGetTypeID() {
  return wrap(ScopeRefType::getTypeID());
}

MlirType ostrelScopeRefTypeGetOpaque(MlirContext ctx) {
  if (mlirContextIsNull(ctx))
    return {nullptr};
  return wrap(ScopeRefType::get(capi::withDialect<OstrelDialect>(ctx)));
}

MlirType ostrelScopeRefTypeGet(MlirContext ctx, MlirAttribute scopeRef) {
  // A null reference asks for the opaque type and is not an error; the callee then deals with a
  // null context.
  if (mlirAttributeIsNull(scopeRef))
    return ostrelScopeRefTypeGetOpaque(ctx);
  // The attribute is known to be non-null here, so a plain dyn_cast is enough. An attribute of
  // another kind leaves ref null and is rejected below.
  auto ref = dyn_cast<brell::InnerRefAttr>(unwrap(scopeRef));
  // A type may only hold attributes uniqued in its own context.
  if (mlirContextIsNull(ctx) || !ref || ref.getContext() != unwrap(ctx))
    return {nullptr};
  return wrap(ScopeRefType::get(capi::withDialect<OstrelDialect>(ctx), ref));
}

MlirAttribute ostrelScopeRefTypeGetScopeRef(MlirType type) {
  auto scope = dyn_cast_or_null<ScopeRefType>(unwrap(type));
  // Converting to Attribute gives both arms of the conditional one type.
  return wrap(scope ? Attribute(scope.getScopeRef()) : Attribute());
}
