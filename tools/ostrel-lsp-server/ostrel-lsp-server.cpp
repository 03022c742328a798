//===- ostrel-lsp-server.cpp - Language server for ostrel IR --------------===//
//
// A language server for `.mlir` files of the ostrel dialect and its sibling
// dialects: diagnostics as the file is edited, definitions and uses of
// values, hover, document symbols and completion. It speaks the Language
// Server Protocol over standard input and output.
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-lsp-server/MlirLspServerMain.h"

int main(int argc, char **argv) {
  // The dialects ostrel-opt reads, so that every file it accepts opens here.
  mlir::DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  return mlir::failed(mlir::MlirLspServerMain(argc, argv, registry));
}
