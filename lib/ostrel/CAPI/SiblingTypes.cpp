//===- SiblingTypes.cpp - C API: clock and dataflow values ----------------===//

#include "ostrel-c/SiblingTypes.h"

#include "support/CAPISupport.h"

#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

using namespace mlir;
using namespace vantric;

// Lets C callers test for, build and take apart the clock type of one sibling dialect and the
// value type of another. Constructors return a null type for a null context or inner type, and the
// inner type getter does so for a type of another kind.
bool quonTypeIsAClockType(MlirType type) {
  return isa_and_nonnull<quon::ClockType>(unwrap(type));
}

MlirTypeID quonClockTypeGetTypeID() {
  return wrap(quon::ClockType::getTypeID());
}

MlirType quonClockTypeGet(MlirContext ctx) {
  if (mlirContextIsNull(ctx))
    return {nullptr};
  return wrap(quon::ClockType::get(capi::withDialect<quon::QuonDialect>(ctx)));
}

bool tambTypeIsAValueType(MlirType type) {
  return isa_and_nonnull<tamb::ValueType>(unwrap(type));
}

MlirTypeID tambValueTypeGetTypeID() {
  return wrap(tamb::ValueType::getTypeID());
}

MlirType tambValueTypeGet(MlirType innerType) {
  Type inner = unwrap(innerType);
  if (!inner)
    return {nullptr};
  // Called only for its effect on the context, since ValueType::get finds the context through the
  // inner type.
  capi::withDialect<tamb::TambDialect>(inner.getContext());
  return wrap(tamb::ValueType::get(inner));
}

MlirType tambValueTypeGetInnerType(MlirType type) {
  auto value = dyn_cast_or_null<tamb::ValueType>(unwrap(type));
  return wrap(value ? value.getInnerType() : Type());
}
