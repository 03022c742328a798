//===- ToolDialects.h - Dialects the ostrel tools register ------*- C++ -*-===//
//
// The one list of dialects that ostrel-opt, ostrel-lsp-server, ostrel-roundtrip
// and the fuzz targets register, so that every file one tool accepts opens in
// the others.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TOOLS_TOOLDIALECTS_H
#define OSTREL_TOOLS_TOOLDIALECTS_H

#include "brell/BrellDialect.h"
#include "ostrel/OstrelDialect.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/IR/DialectRegistry.h"

namespace vantric::ostrel {

/// Adds every dialect the ostrel tools know to `registry`: the dialects of
/// this project and MLIR's `func`, `arith` and `memref`.
inline void registerToolDialects(mlir::DialectRegistry &registry) {
  registry
      .insert<OstrelDialect, brell::BrellDialect, quon::QuonDialect,
              tamb::TambDialect, pavix::PavixDialect, mlir::arith::ArithDialect,
              mlir::func::FuncDialect, mlir::memref::MemRefDialect>();
}

} // namespace vantric::ostrel

#endif // OSTREL_TOOLS_TOOLDIALECTS_H
