//===- ostrel-lsp-server.cpp - Language server for ostrel IR --------------===//
//
// A language server for `.mlir` files of the ostrel dialect and its sibling
// dialects: diagnostics as the file is edited, definitions and uses of
// values, hover, document symbols and completion. It speaks the Language
// Server Protocol over standard input and output.
//
//===----------------------------------------------------------------------===//

#include "brell/BrellDialect.h"
#include "ostrel/OstrelDialect.h"
#include "pavix/PavixDialect.h"
#include "quon/QuonDialect.h"
#include "tamb/TambDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-lsp-server/MlirLspServerMain.h"

int main(int argc, char **argv) {
  // The dialects ostrel-opt reads, so that every file it accepts opens here.
  mlir::DialectRegistry registry;
  registry.insert<vantric::ostrel::OstrelDialect, vantric::brell::BrellDialect,
                  vantric::quon::QuonDialect, vantric::tamb::TambDialect,
                  vantric::pavix::PavixDialect, mlir::arith::ArithDialect,
                  mlir::func::FuncDialect, mlir::memref::MemRefDialect>();
  return mlir::failed(mlir::MlirLspServerMain(argc, argv, registry));
}
