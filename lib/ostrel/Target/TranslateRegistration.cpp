//===- TranslateRegistration.cpp - `--export-verilog` ---------------------===//
//
// The export as a translation of MLIR's translation registry, for drivers
// built on `mlirTranslateMain`.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Target/ExportVerilog.h"

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Tools/ParseUtilities.h"
#include "mlir/Tools/mlir-translate/Translation.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/SourceMgr.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// Whether the translation main was asked for an implicit top-level module,
/// as `--no-implicit-module` leaves out.
static bool insertImplicitModule() {
  auto &options = llvm::cl::getRegisteredOptions();
  auto it = options.find("no-implicit-module");
  return it == options.end() ||
         !static_cast<llvm::cl::opt<bool> *>(it->second)->getValue();
}

void vantric::ostrel::registerOstrelTranslations() {
  // Parses with verification on, like every translation out of MLIR, and
  // tells the export so, which then does not verify a second time.
  static TranslateRegistration exportRegistration(
      "export-verilog", "Write the hardware of ostrel designs as Verilog",
      [](const std::shared_ptr<llvm::SourceMgr> &sourceMgr, raw_ostream &os,
         MLIRContext *context) -> LogicalResult {
        DialectRegistry registry;
        registerOstrelDialects(registry);
        context->appendDialectRegistry(registry);
        OwningOpRef<Operation *> op = parseSourceFileForTool(
            sourceMgr, ParserConfig(context, /*verifyAfterParse=*/true),
            insertImplicitModule());
        if (!op)
          return failure();
        auto module = dyn_cast<ModuleOp>(*op);
        if (!module)
          return (*op)->emitError("expects a builtin.module to export");
        return exportVerilog(module, os, {/*moduleIsVerified=*/true});
      });
}
