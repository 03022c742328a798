//===- ostrel-c/DesignIndex.h - C API: the index of a design ------*- C -*-===//
//
// A handle on `vantric::ostrel::DesignIndex`, modelled on MLIR's
// `MlirSymbolTable`: created once from a design, asked many times by hash
// lookups, destroyed by the caller. Like the index, it is a snapshot:
// operations added, moved or erased after it was created are not seen (and
// erased ones must not be asked about), so create it again after changing
// the design. Every function accepts any handle: given a null handle, an
// operation of another kind or one of another context than the design's,
// it returns a null operation or 0.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_DESIGNINDEX_H
#define OSTREL_C_DESIGNINDEX_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OstrelDesignIndex {
  void *ptr;
} OstrelDesignIndex;

/// The index of the `ostrel.design` `design`, built in one walk over it;
/// a null handle for anything else.
MLIR_CAPI_EXPORTED OstrelDesignIndex
ostrelDesignIndexCreate(MlirOperation design);

/// Frees the index; does nothing with a null handle.
MLIR_CAPI_EXPORTED void ostrelDesignIndexDestroy(OstrelDesignIndex index);

static inline bool ostrelDesignIndexIsNull(OstrelDesignIndex index) {
  return !index.ptr;
}

/// The design the index was built from.
MLIR_CAPI_EXPORTED MlirOperation
ostrelDesignIndexGetDesign(OstrelDesignIndex index);

/// The operation defining the inner symbol `name` anywhere in the design;
/// null for an undefined name or one defined twice.
MLIR_CAPI_EXPORTED MlirOperation
ostrelDesignIndexLookup(OstrelDesignIndex index, MlirStringRef name);

/// The class or container named `name`; null when `name` names something
/// else.
MLIR_CAPI_EXPORTED MlirOperation
ostrelDesignIndexLookupUnit(OstrelDesignIndex index, MlirStringRef name);

/// The unit the instance `instance` places (see `ostrelInstanceOpGetTarget`),
/// resolved through the module holding the design without building its
/// tables again: each design's table is built once per index, on first use.
/// `instance` must stand in that module.
MLIR_CAPI_EXPORTED MlirOperation ostrelDesignIndexGetInstanceTarget(
    OstrelDesignIndex index, MlirOperation instance);

/// The number of instances in the design that resolve to `unit`.
MLIR_CAPI_EXPORTED intptr_t
ostrelDesignIndexGetNumInstancesOf(OstrelDesignIndex index, MlirOperation unit);

/// The number of `ostrel.get_port` operations in the design that reach the
/// port or wire `port`.
MLIR_CAPI_EXPORTED intptr_t ostrelDesignIndexGetNumPortAccesses(
    OstrelDesignIndex index, MlirOperation port);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_DESIGNINDEX_H
