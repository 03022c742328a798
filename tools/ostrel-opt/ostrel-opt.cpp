//===- ostrel-opt.cpp - Optimiser driver with the ostrel dialects ---------===//
//
// An mlir-opt style driver: parses, verifies, runs passes on and prints IR
// of the ostrel dialect and its sibling dialects.
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

int main(int argc, char **argv) {
  mlir::registerCanonicalizerPass();
  mlir::registerCSEPass();
  mlir::registerSymbolDCEPass();
  vantric::ostrel::registerOstrelPasses();

  mlir::DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "ostrel optimiser driver\n", registry));
}
