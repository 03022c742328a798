//===- ostrel-c/OstrelOps.h - C API: interfaces and lookups -------*- C -*-===//
//
// The TypeIDs of the ostrel interfaces, to ask
// `mlirOperationImplementsInterface` what an operation is (a scope, a port,
// a method), and the lookups a binding needs to follow a design: an
// operation's inner name, a unit of a design by name, an instance's target.
// Every function accepts any handle: given a null handle, an operation of
// another kind or a reference that does not resolve, it returns a null
// handle or an empty string.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_OSTRELOPS_H
#define OSTREL_C_OSTRELOPS_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// Classes and containers.
MLIR_CAPI_EXPORTED MlirTypeID ostrelScopeOpInterfaceTypeID(void);
/// Port and wire declarations.
MLIR_CAPI_EXPORTED MlirTypeID ostrelPortOpInterfaceTypeID(void);
/// Operations with a display name besides their inner symbol.
MLIR_CAPI_EXPORTED MlirTypeID ostrelNamedInnerSymbolInterfaceTypeID(void);
/// Methods and dataflow methods.
MLIR_CAPI_EXPORTED MlirTypeID ostrelMethodLikeOpInterfaceTypeID(void);
/// Static blocks.
MLIR_CAPI_EXPORTED MlirTypeID ostrelBlockOpInterfaceTypeID(void);

/// The inner name `op` defines on field 0 (the name references use); empty
/// when it defines none.
MLIR_CAPI_EXPORTED MlirStringRef ostrelOperationGetInnerName(MlirOperation op);

/// The class or container named `name` in the `ostrel.design` `design`.
/// Each call builds the design's table afresh.
MLIR_CAPI_EXPORTED MlirOperation ostrelDesignOpLookupUnit(MlirOperation design,
                                                          MlirStringRef name);

/// The unit an `ostrel.instance` or `ostrel.container.instance` places,
/// resolved through the nearest enclosing module, as the verifier resolves
/// it: a class for an instance, a container for a container instance. Each
/// call builds the target design's table afresh; a binding resolving many
/// instances asks an `OstrelDesignIndex` (ostrel-c/DesignIndex.h).
MLIR_CAPI_EXPORTED MlirOperation ostrelInstanceOpGetTarget(MlirOperation op);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_OSTRELOPS_H
