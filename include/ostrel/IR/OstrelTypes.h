//===- OstrelTypes.h - Reference types --------------------------*- C++ -*-===//
//
// The reference types of the ostrel dialect: `PortRefType`
// (`!ostrel.portref<in i32>`, a reference to a port or wire) and
// `ScopeRefType` (`!ostrel.scoperef<@design::@unit>` or opaque, a reference
// to a class or container scope).
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELTYPES_H
#define OSTREL_IR_OSTRELTYPES_H

#include "brell/BrellAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Types.h"
#include "ostrel/IR/OstrelAttributes.h"

namespace vantric::ostrel::detail {
struct PortRefTypeStorage;
} // namespace vantric::ostrel::detail

#define GET_TYPEDEF_CLASSES
#include "ostrel/IR/OstrelTypes.h.inc"

namespace vantric::ostrel {
/// True for the opaque `!ostrel.scoperef`, false for any other type.
bool isOpaqueScopeRefType(mlir::Type type);
} // namespace vantric::ostrel

#endif // OSTREL_IR_OSTRELTYPES_H
