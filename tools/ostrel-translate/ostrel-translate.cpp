//===- ostrel-translate.cpp - Translations out of the ostrel dialects -----===//
//
// An mlir-translate style driver: reads IR of the ostrel dialects and writes
// it in another form, `--export-verilog` for now.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/Support/LogicalResult.h"
#include "mlir/Tools/mlir-translate/MlirTranslateMain.h"

int main(int argc, char **argv) {
  vantric::ostrel::registerOstrelTranslations();
  return mlir::failed(
      mlir::mlirTranslateMain(argc, argv, "ostrel translation driver\n")) ? 1 : 0;
}
