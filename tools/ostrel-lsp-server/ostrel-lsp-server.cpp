//===- ostrel-lsp-server.cpp - Language server for ostrel IR --------------===//
//
// A language server for `.mlir` files of the ostrel dialect and its sibling
// dialects: the dialects ostrel-opt reads, so that every file it accepts
// opens here.
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"
#include "ostrel/Tools/ostrel-lsp-server/OstrelLspServerMain.h"

#include "mlir/IR/DialectRegistry.h"

int main(int argc, char **argv) {
  mlir::DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  return llvm::failed(
      vantric::ostrel::OstrelLspServerMain(argc, argv, registry));
}
