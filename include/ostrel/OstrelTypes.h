//===- OstrelTypes.h - Reference types --------------------------*- C++ -*-===//

#ifndef OSTREL_OSTRELTYPES_H
#define OSTREL_OSTRELTYPES_H

#include "brell/BrellAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Types.h"
#include "ostrel/OstrelAttributes.h"

namespace vantric::ostrel {
// The type parameters are declared with the short names.
using mlir::TypeAttr;
} // namespace vantric::ostrel

#define GET_TYPEDEF_CLASSES
#include "ostrel/OstrelTypes.h.inc"

namespace vantric::ostrel {
/// True for the opaque `!ostrel.scoperef`, false for any other type.
bool isOpaqueScopeRefType(mlir::Type type);
} // namespace vantric::ostrel

#endif // OSTREL_OSTRELTYPES_H
