//===- InnerSymbolNamespace.h - The C handle of a namespace -----*- C++ -*-===//
//
// What a `BrellInnerSymbolNamespace` holds, for the C API entry points of
// this layer and of the dialects built on it.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_CAPI_INNERSYMBOLNAMESPACE_H
#define BRELL_CAPI_INNERSYMBOLNAMESPACE_H

#include "brell-c/InnerSymbolNamespace.h"
#include "brell/InnerSymbolNamespace.h"

#include "llvm/ADT/DenseSet.h"

namespace vantric::brell::capi {

/// A namespace together with the names it handed out that no builder has
/// claimed yet: a builder accepts such a name once, and any other name only
/// when it is free.
struct NamespaceHandle {
  explicit NamespaceHandle(mlir::Operation *tableOp)
      : tableOp(tableOp), names(tableOp) {}

  /// Claims `name` for a new definition; see brellInnerSymbolNamespaceClaim.
  bool claim(mlir::StringAttr name) {
    if (!name || name.getValue().empty())
      return false;
    return reserved.erase(name) || names.add(name);
  }

  mlir::Operation *tableOp;
  InnerSymbolNamespace names;
  llvm::DenseSet<mlir::StringAttr> reserved;
};

inline NamespaceHandle *unwrap(BrellInnerSymbolNamespace names) {
  return static_cast<NamespaceHandle *>(names.ptr);
}

inline BrellInnerSymbolNamespace wrap(NamespaceHandle *names) {
  return {names};
}

} // namespace vantric::brell::capi

#endif // BRELL_CAPI_INNERSYMBOLNAMESPACE_H
