//===- OstrelInterfaces.h - Operation interfaces ----------------*- C++ -*-===//
//
// The operation interfaces of the ostrel dialect: `ScopeOpInterface`
// (classes and containers), `PortOpInterface` (ports and wires),
// `NamedInnerSymbolInterface`, `UnitInstanceOpInterface` (class and
// container instances), `MethodLikeOpInterface` and `BlockOpInterface`.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELINTERFACES_H
#define OSTREL_IR_OSTRELINTERFACES_H

#include "ostrel/IR/OstrelAttributes.h"

#include "brell/BrellOpInterfaces.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/OpDefinition.h"
#include "support/InstanceGraphInterfaces.h"

namespace vantric::brell {
class InnerRefNamespace;
} // namespace vantric::brell

namespace vantric::ostrel {
class PortOpInterface;

/// The verifier of ScopeOpInterface: a scope must have an inner symbol.
mlir::LogicalResult verifyScopeOpInterface(mlir::Operation *op);

namespace detail {
/// The first operation directly in `body`, in block order, that implements
/// InnerSymbolOpInterface and whose inner name is `name`; null if none.
mlir::Operation *lookupInnerSymInScope(mlir::Block *body, llvm::StringRef name);
/// The data type a port or wire of port type `portType` carries: the type
/// itself for a port, the referenced type for a wire's reference type.
mlir::Type getCarriedType(mlir::Type portType);
} // namespace detail
} // namespace vantric::ostrel

#include "ostrel/IR/OstrelInterfaces.h.inc"

#endif // OSTREL_IR_OSTRELINTERFACES_H
