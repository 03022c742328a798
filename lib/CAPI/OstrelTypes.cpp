//===- OstrelTypes.cpp - C API: reference types ---------------------------===//

#include "ostrel-c/OstrelTypes.h"

#include "ostrel/OstrelDialect.h"
#include "ostrel/OstrelTypes.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// The C enumeration mirrors the dialect's, value for value.
static_assert(static_cast<int>(OstrelDirectionIn) ==
                  static_cast<int>(Direction::In),
              "direction values differ");
// The casts in the entry points below convert between the two enumerations by number alone, so
// they depend on these equalities.
static_assert(static_cast<int>(OstrelDirectionOut) ==
                  static_cast<int>(Direction::Out),
              "direction values differ");

/// `context`, with the ostrel dialect loaded: a type of a dialect that is
/// only registered has nothing to be uniqued in yet.
static MLIRContext *withOstrel(MLIRContext *context) {
  // Loading is idempotent: a dialect that is already loaded is simply returned, so every
  // constructor below can call this unconditionally.
  context->getOrLoadDialect<OstrelDialect>();
  return context;
}

//===----------------------------------------------------------------------===//
// PortRefType
//===----------------------------------------------------------------------===//

bool ostrelTypeIsAPortRefType(MlirType type) {
  return isa<PortRefType>(unwrap(type));
}

MlirTypeID ostrelPortRefTypeGetTypeID() {
  return wrap(PortRefType::getTypeID());
}

MlirType ostrelPortRefTypeGet(MlirType portType, OstrelDirection direction) {
  Type type = unwrap(portType);
  // The context comes from the port type itself, which is why the function takes none. A null port
  // type has no context to give, so callers must pass a real one.
  return wrap(PortRefType::get(withOstrel(type.getContext()), type,
                               static_cast<Direction>(direction)));
}

MlirType ostrelPortRefTypeGetPortType(MlirType type) {
  // The cast requires a port reference and does not report a mismatch to the caller, so C code
  // tests with ostrelTypeIsAPortRefType first. The direction accessor has the same precondition.
  return wrap(cast<PortRefType>(unwrap(type)).getPortType());
}

OstrelDirection ostrelPortRefTypeGetDirection(MlirType type) {
  return static_cast<OstrelDirection>(
      cast<PortRefType>(unwrap(type)).getDirection());
}

//===----------------------------------------------------------------------===//
// ScopeRefType
//===----------------------------------------------------------------------===//

bool ostrelTypeIsAScopeRefType(MlirType type) {
  return isa<ScopeRefType>(unwrap(type));
}

bool ostrelIsOpaqueScopeRefType(MlirType type) {
  return isOpaqueScopeRefType(unwrap(type));
}

MlirTypeID ostrelScopeRefTypeGetTypeID() {
  return wrap(ScopeRefType::getTypeID());
}

MlirType ostrelScopeRefTypeGetOpaque(MlirContext ctx) {
  return wrap(ScopeRefType::get(withOstrel(unwrap(ctx))));
}

MlirType ostrelScopeRefTypeGet(MlirContext ctx, MlirAttribute scopeRef) {
  // A null attribute selects the opaque form. The test has to come before the cast below, which
  // accepts only a non-null inner reference.
  if (mlirAttributeIsNull(scopeRef))
    return ostrelScopeRefTypeGetOpaque(ctx);
  return wrap(ScopeRefType::get(withOstrel(unwrap(ctx)),
                                cast<brell::InnerRefAttr>(unwrap(scopeRef))));
}

MlirAttribute ostrelScopeRefTypeGetScopeRef(MlirType type) {
  // Works only on a scope reference type, opaque or not; any other type breaks the cast's
  // precondition.
  return wrap(cast<ScopeRefType>(unwrap(type)).getScopeRef());
}
