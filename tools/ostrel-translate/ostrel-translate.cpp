//===- ostrel-translate.cpp - Translations out of the ostrel dialects -----===//
//
// An mlir-translate style driver: reads IR of the ostrel dialects and writes
// it in another form, `--export-verilog` for now.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/Support/LogicalResult.h"
#include "mlir/Tools/mlir-translate/MlirTranslateMain.h"
#include "llvm/Support/CommandLine.h"

/// Hides from `--help` the options registered so far: those of the LLVM
/// libraries linked in (code generation for every target, among others),
/// which no translation here reads. The driver's own options, the
/// translations' and `--help` and `--version` stay listed; a hidden option
/// still works.
static void hideLibraryOptions() {
  for (auto &entry : llvm::cl::getRegisteredOptions()) {
    llvm::cl::Option *option = entry.second;
    bool generic = llvm::any_of(option->Categories, [](auto *category) {
      return category->getName() == "Generic Options" ||
             category->getName() == "Color Options";
    });
    if (!generic)
      option->setHiddenFlag(llvm::cl::Hidden);
  }
}

int main(int argc, char **argv) {
  hideLibraryOptions();
  vantric::ostrel::registerOstrelTranslations();
  return mlir::failed(
             mlir::mlirTranslateMain(argc, argv, "ostrel translation driver\n"))
             ? 1
             : 0;
}
