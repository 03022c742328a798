//===- OstrelOps.h - ostrel operations --------------------------*- C++ -*-===//
//
// The operations of the ostrel dialect, with their builders, accessors and
// adaptors: the design, classes and containers, instances, paths and port
// accesses, ports, wires and variables, methods, calls, returns, static
// blocks, inline markers and the pipeline header.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELOPS_H
#define OSTREL_IR_OSTRELOPS_H

#include "ostrel/IR/OstrelAttributes.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelTypes.h"

#include "brell/BrellOpInterfaces.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "support/InstanceGraphInterfaces.h"
#include "tamb/TambDialect.h"

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/RegionKindInterface.h"
#include "mlir/IR/SymbolTable.h"
#include "mlir/Interfaces/CallInterfaces.h"
#include "mlir/Interfaces/ControlFlowInterfaces.h"
#include "mlir/Interfaces/InferTypeOpInterface.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

namespace vantric::ostrel {
/// Whether `type` is a token type: a type that orders operations instead of
/// carrying data (`!llvm.token`, `!async.token` and the like, registered
/// under a name ending in ".token"). Ports, wires and variables never carry
/// one.
bool isTokenType(mlir::Type type);

namespace detail {
/// Prints `op`'s attribute dictionary as `attr-dict` does for a syntax that
/// writes every property elsewhere, except the set ones in `shownProps`,
/// which go into the dictionary: its discardable attributes and those
/// properties, in name order. Unlike printing `op->getAttrs()`, it uniques
/// no dictionary of the properties.
void printAttrDict(mlir::OpAsmPrinter &printer, mlir::Operation *op,
                   llvm::ArrayRef<mlir::NamedAttribute> shownProps = {},
                   bool withKeyword = false);
} // namespace detail
} // namespace vantric::ostrel

#define GET_OP_CLASSES
#include "ostrel/IR/OstrelOps.h.inc"

#endif // OSTREL_IR_OSTRELOPS_H
