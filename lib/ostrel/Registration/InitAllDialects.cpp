//===- InitAllDialects.cpp - Registration of the ostrel dialects ----------===//

#include "ostrel/InitAllDialects.h"

#include "brell/BrellDialect.h"
#include "ostrel/IR/OstrelDialect.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/ControlFlow/IR/ControlFlow.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/Dialect/SCF/IR/SCF.h"
#include "mlir/IR/DialectRegistry.h"

// Records the ostrel dialect, its four companion dialects and five upstream MLIR ones in the
// caller's registry. Nothing is loaded here: a context given this registry creates each dialect on
// demand, as when parsing its operations, and repeating the call adds no duplicates.
void vantric::ostrel::registerOstrelDialects(mlir::DialectRegistry &registry) {
  registry
      .insert<OstrelDialect, brell::BrellDialect, quon::QuonDialect,
              tamb::TambDialect, pavix::PavixDialect, mlir::arith::ArithDialect,
              mlir::cf::ControlFlowDialect, mlir::func::FuncDialect,
              mlir::memref::MemRefDialect, mlir::scf::SCFDialect>();
}
