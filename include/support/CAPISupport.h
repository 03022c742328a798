//===- CAPISupport.h - Helpers shared by the C API entry points -*- C++ -*-===//
//
// Small pieces that every C API entry point file needs alike, for the C API
// of ostrel and of each sibling layer.
//
//===----------------------------------------------------------------------===//

#ifndef SUPPORT_CAPISUPPORT_H
#define SUPPORT_CAPISUPPORT_H

#include "mlir-c/Support.h"
#include "mlir/CAPI/IR.h"
#include "mlir/IR/MLIRContext.h"

#include <cstring>
#include <type_traits>

namespace vantric::capi {

/// The integer a C caller passed as `value`, whatever it is.
///
/// C lets a caller pass any int for an enumeration parameter; C++ gives the
/// same enumeration type only the range of its enumerators, so reading an
/// out-of-range value as the enumeration is undefined. The entry points read
/// the parameter's bytes as its underlying integer instead, then check it.
template <typename CEnum>
std::underlying_type_t<CEnum> getCEnumValue(const CEnum &value) {
  std::underlying_type_t<CEnum> raw;
  std::memcpy(&raw, &value, sizeof(raw));
  return raw;
}

/// `context` with `DialectT` loaded: a type or attribute of a dialect that is
/// only registered has nothing to be uniqued in yet.
template <typename DialectT>
mlir::MLIRContext *withDialect(mlir::MLIRContext *context) {
  context->getOrLoadDialect<DialectT>();
  return context;
}
template <typename DialectT> mlir::MLIRContext *withDialect(MlirContext ctx) {
  return withDialect<DialectT>(unwrap(ctx));
}

/// The string an accessor returns when there is nothing to return.
inline MlirStringRef emptyString() { return mlirStringRefCreate(nullptr, 0); }

} // namespace vantric::capi

#endif // SUPPORT_CAPISUPPORT_H
