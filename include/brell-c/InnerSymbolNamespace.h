//===- brell-c/InnerSymbolNamespace.h - C API: fresh inner names --*- C -*-===//
//
// The names of one inner-symbol table (a design), for a frontend that builds
// IR through the C API: fresh names made from a base, and the claim of a
// name by each builder of ostrel-c/Builders.h, which rejects a name already
// defined in the table.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_C_INNERSYMBOLNAMESPACE_H
#define BRELL_C_INNERSYMBOLNAMESPACE_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// The names of one inner-symbol table: those defined in it when the
/// namespace was created, those it handed out and those builders claimed.
/// Owned by the caller, destroyed with `brellInnerSymbolNamespaceDestroy`;
/// it must not outlive the table operation's context.
typedef struct BrellInnerSymbolNamespace {
  void *ptr;
} BrellInnerSymbolNamespace;

/// The namespace of the names defined inside `tableOp`, an operation that is
/// an inner-symbol table (an `ostrel.design`); a null handle for anything
/// else. Walks the table once.
MLIR_CAPI_EXPORTED BrellInnerSymbolNamespace
brellInnerSymbolNamespaceCreate(MlirOperation tableOp);

/// Frees the namespace; does nothing with a null handle.
MLIR_CAPI_EXPORTED void
brellInnerSymbolNamespaceDestroy(BrellInnerSymbolNamespace names);

static inline bool
brellInnerSymbolNamespaceIsNull(BrellInnerSymbolNamespace names) {
  return !names.ptr;
}

/// The table operation the namespace was created from.
MLIR_CAPI_EXPORTED MlirOperation
brellInnerSymbolNamespaceGetTableOp(BrellInnerSymbolNamespace names);

/// A name not taken yet, made from `base` as `brell::InnerSymbolNamespace`
/// makes it: `base` when free, else `base_N` for the smallest free N; an
/// empty base reads as `sym`. The name is reserved for the next builder that
/// defines it. The string lives as long as the context. Empty for a null
/// handle.
MLIR_CAPI_EXPORTED MlirStringRef brellInnerSymbolNamespaceNewName(
    BrellInnerSymbolNamespace names, MlirStringRef base);

/// Whether `name` is taken: defined in the table, handed out or claimed.
MLIR_CAPI_EXPORTED bool
brellInnerSymbolNamespaceContains(BrellInnerSymbolNamespace names,
                                  MlirStringRef name);

/// Claims `name` for a new definition: true for a name this namespace
/// handed out and nothing has claimed since, and for a non-empty name not
/// taken yet (which is taken from then on); false otherwise, and for a null
/// handle. The builders call it; a frontend that adds a definition in
/// another way calls it too.
MLIR_CAPI_EXPORTED bool
brellInnerSymbolNamespaceClaim(BrellInnerSymbolNamespace names,
                               MlirStringRef name);

#ifdef __cplusplus
}
#endif

#endif // BRELL_C_INNERSYMBOLNAMESPACE_H
