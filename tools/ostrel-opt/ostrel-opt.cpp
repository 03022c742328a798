//===- ostrel-opt.cpp - Optimiser driver with the ostrel dialects ---------===//
//
// An mlir-opt style driver: parses, verifies, runs passes on and prints IR
// of the ostrel dialect and its sibling dialects.
//
//===----------------------------------------------------------------------===//

#include "HierarchyDot.h"

#include "brell/BrellDialect.h"
#include "ostrel/OstrelDialect.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

int main(int argc, char **argv) {
  mlir::registerCanonicalizerPass();
  mlir::registerCSEPass();
  mlir::registerSymbolDCEPass();
  vantric::ostrel::registerPrintHierarchyPass();

  mlir::DialectRegistry registry;
  registry.insert<vantric::ostrel::OstrelDialect, vantric::brell::BrellDialect,
                  vantric::quon::QuonDialect, vantric::tamb::TambDialect,
                  vantric::pavix::PavixDialect, mlir::arith::ArithDialect,
                  mlir::func::FuncDialect, mlir::memref::MemRefDialect>();
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "ostrel optimiser driver\n", registry));
}
