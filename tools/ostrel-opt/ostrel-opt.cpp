//===- ostrel-opt.cpp - Optimiser driver with the ostrel dialects ---------===//
//
// An mlir-opt style driver: parses, verifies, runs passes on and prints IR
// of the ostrel dialect and its sibling dialects. Besides the project's
// passes it offers every generic pass of MLIR's Transforms library
// (`canonicalize`, `cse`, `sccp`, `inline`, `symbol-dce`,
// `symbol-privatize`, `topological-sort`, `strip-debuginfo`,
// `print-op-stats`, `view-op-graph`, ...).
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Support/FileUtilities.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;

/// Prints diagnostics without a location (a malformed pass option, a pass
/// nested where it cannot run) as `error: <message>`, rather than at the
/// `<unknown>:0:` of a source manager; drops the empty one the pipeline
/// parser adds after the command-line parser has printed its own message.
static void printUnlocatedDiagnostics(MLIRContext *context) {
  // The handler lives as long as the context: pass options are checked
  // while the pipeline is built, and some only when the pass runs.
  context->getDiagEngine().registerHandler([](Diagnostic &diag) {
    if (!isa<UnknownLoc>(diag.getLocation()))
      return failure();
    std::string message = diag.str();
    if (message.empty())
      return success();
    llvm::raw_ostream &os = llvm::errs();
    switch (diag.getSeverity()) {
    case DiagnosticSeverity::Error:
      os << "error: ";
      break;
    case DiagnosticSeverity::Warning:
      os << "warning: ";
      break;
    case DiagnosticSeverity::Note:
      os << "note: ";
      break;
    case DiagnosticSeverity::Remark:
      os << "remark: ";
      break;
    }
    os << message << "\n";
    for (Diagnostic &note : diag.getNotes())
      os << "note: " << note.str() << "\n";
    return success();
  });
}

int main(int argc, char **argv) {
  llvm::InitLLVM initLLVM(argc, argv);
  registerTransformsPasses();
  vantric::ostrel::registerOstrelPasses();

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  auto [inputFilename, outputFilename] = registerAndParseCLIOptions(
      argc, argv, "ostrel optimiser driver\n", registry);
  MlirOptMainConfig config = MlirOptMainConfig::createFromCLOptions();
  if (config.shouldShowDialects() || config.shouldListPasses())
    return asMainReturnCode(
        MlirOptMain(argc, argv, inputFilename, outputFilename, registry));

  // Under --verify-diagnostics every diagnostic goes to the verifier, which
  // matches it against the expectations in the input.
  if (!config.shouldVerifyDiagnostics()) {
    MlirOptMainConfig setup = config;
    config.setPassPipelineSetupFn([setup](PassManager &pm) {
      printUnlocatedDiagnostics(pm.getContext());
      return setup.setupPassPipeline(pm);
    });
  }

  std::string error;
  std::unique_ptr<llvm::MemoryBuffer> input =
      openInputFile(inputFilename, &error);
  if (!input) {
    llvm::errs() << error << "\n";
    return EXIT_FAILURE;
  }
  std::unique_ptr<llvm::ToolOutputFile> output =
      openOutputFile(outputFilename, &error);
  if (!output) {
    llvm::errs() << error << "\n";
    return EXIT_FAILURE;
  }
  if (failed(MlirOptMain(output->os(), std::move(input), registry, config)))
    return EXIT_FAILURE;
  output->keep();
  return EXIT_SUCCESS;
}
