//===- OstrelAttributes.cpp - C API: directions and path steps ------------===//

#include "ostrel-c/OstrelAttributes.h"

#include "support/CAPISupport.h"

#include "ostrel/IR/OstrelAttributes.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelTypes.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"
#include "mlir/IR/Diagnostics.h"

#include <thread>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// The C enumeration mirrors the dialect's, value for value.
static_assert(static_cast<int>(OstrelPathDirectionParent) ==
                  static_cast<int>(PathDirection::Parent),
              "path direction values differ");
// The path direction getters below cast straight from the C++ value to the C one, so a value that
// differs on one side has to stop the build.
static_assert(static_cast<int>(OstrelPathDirectionChild) ==
                  static_cast<int>(PathDirection::Child),
              "path direction values differ");

//===----------------------------------------------------------------------===//
// DirectionAttr and PathDirectionAttr
//===----------------------------------------------------------------------===//

/// The attribute form of the C enumerator `value`, or null when the context
/// is null or `value` is outside the enumeration.
template <typename AttrT, typename CEnum, typename Symbolize>
static MlirAttribute getEnumAttr(MlirContext ctx, const CEnum &value,
                                 Symbolize symbolize) {
  // The raw number is symbolized before it is treated as an enumerator, so one outside the
  // enumeration becomes an empty optional and ends in a null attribute. This step does not use the
  // context, so the null test of the context can follow it.
  auto enumerator = symbolize(capi::getCEnumValue(value));
  if (mlirContextIsNull(ctx) || !enumerator)
    return {nullptr};
  return wrap(AttrT::get(unwrap(ctx), *enumerator));
}

/// The C enumerator `attr` holds; `fallback` for anything else.
template <typename AttrT, typename CEnum>
static CEnum getEnumValue(MlirAttribute attr, CEnum fallback) {
  auto enumAttr = dyn_cast_or_null<AttrT>(unwrap(attr));
  // The plain cast relies on both enumerations using equal values. A fallback that is itself a
  // valid enumerator cannot be told from a real value, so a caller who needs the difference asks
  // the matching IsA function first.
  return enumAttr ? static_cast<CEnum>(enumAttr.getValue()) : fallback;
}

bool ostrelAttributeIsADirectionAttr(MlirAttribute attr) {
  return isa_and_nonnull<DirectionAttr>(unwrap(attr));
}

MlirAttribute ostrelDirectionAttrGet(MlirContext ctx, OstrelDirection value) {
  return getEnumAttr<DirectionAttr>(
      ctx, value, [](uint32_t v) { return symbolizeDirection(v); });
}

OstrelDirection ostrelDirectionAttrGetValue(MlirAttribute attr) {
  // A null attribute or one of another kind reads as In.
  return getEnumValue<DirectionAttr>(attr, OstrelDirectionIn);
}

bool ostrelAttributeIsAPathDirectionAttr(MlirAttribute attr) {
  return isa_and_nonnull<PathDirectionAttr>(unwrap(attr));
}

MlirAttribute ostrelPathDirectionAttrGet(MlirContext ctx,
                                         OstrelPathDirection value) {
  return getEnumAttr<PathDirectionAttr>(
      ctx, value, [](uint32_t v) { return symbolizePathDirection(v); });
}

OstrelPathDirection ostrelPathDirectionAttrGetValue(MlirAttribute attr) {
  return getEnumValue<PathDirectionAttr>(attr, OstrelPathDirectionParent);
}

//===----------------------------------------------------------------------===//
// PathStepAttr
//===----------------------------------------------------------------------===//

bool ostrelAttributeIsAPathStepAttr(MlirAttribute attr) {
  return isa_and_nonnull<PathStepAttr>(unwrap(attr));
}

MlirTypeID ostrelPathStepAttrGetTypeID() {
  return wrap(PathStepAttr::getTypeID());
}

MlirAttribute ostrelPathStepAttrGet(MlirContext ctx,
                                    OstrelPathDirection direction,
                                    MlirType scopeType, MlirStringRef child) {
  std::optional<PathDirection> way =
      symbolizePathDirection(capi::getCEnumValue(direction));
  // An attribute may only hold types uniqued in its own context.
  Type scope = unwrap(scopeType);
  // A null scope type is let through and skips the context comparison; it reaches the attribute as
  // an absent type.
  if (mlirContextIsNull(ctx) || !way ||
      (scope && scope.getContext() != unwrap(ctx)))
    return {nullptr};
  // Has to follow the null test above, since everything from here on works on a live context.
  MLIRContext *context = capi::withDialect<OstrelDialect>(ctx);
  FlatSymbolRefAttr childRef;
  // An empty child name leaves the reference null, so the step is built without a child rather
  // than with an empty symbol.
  if (child.length != 0)
    childRef = FlatSymbolRefAttr::get(context, unwrap(child));
  // A rejected step is reported to the caller as null, not as a diagnostic;
  // only this thread's diagnostics are dropped, the context may be shared.
  std::thread::id self = std::this_thread::get_id();
  // MLIR asks the newest handler first and stops at the one that returns success. An error raised
  // on this thread therefore ends here, while one from another thread gets failure and moves on to
  // the handlers registered earlier. The handler is removed when the function returns, so it has
  // to be in place before getChecked runs.
  ScopedDiagnosticHandler quiet(context, [self](Diagnostic &) {
    return success(std::this_thread::get_id() == self);
  });
  // getChecked verifies the parameters and returns a null attribute when they are rejected, where
  // a plain get would assert in a debug build. The emitter it is given raises its errors on this
  // thread, so the handler above swallows them.
  return wrap(PathStepAttr::getChecked(
      [context] { return emitError(UnknownLoc::get(context)); }, context, *way,
      scope, childRef));
}

OstrelPathDirection ostrelPathStepAttrGetDirection(MlirAttribute attr) {
  auto step = dyn_cast_or_null<PathStepAttr>(unwrap(attr));
  return step ? static_cast<OstrelPathDirection>(step.getDirection())
              : OstrelPathDirectionParent;
}

MlirType ostrelPathStepAttrGetType(MlirAttribute attr) {
  auto step = dyn_cast_or_null<PathStepAttr>(unwrap(attr));
  // A null type means either that the attribute is not a path step or that the step has no type.
  return wrap(step ? step.getType() : Type());
}

MlirStringRef ostrelPathStepAttrGetChild(MlirAttribute attr) {
  auto step = dyn_cast_or_null<PathStepAttr>(unwrap(attr));
  FlatSymbolRefAttr child = step ? step.getChild() : FlatSymbolRefAttr();
  // The string is a view of storage owned by the attribute's context, not a copy, so it must not
  // be used after that context is destroyed.
  return child ? wrap(child.getValue()) : capi::emptyString();
}
