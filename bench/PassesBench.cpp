//===- PassesBench.cpp - The design passes against verification -----------===//
//
// Parses a file once without verifying it, then, on fresh copies, times
// single-threaded verification and each of the library's passes on every
// design, and prints the times as JSON. Findings are counted but not
// printed: the driver's cost of rendering thousands of diagnostics on a
// generated design would hide the passes' own.
//
//===----------------------------------------------------------------------===//

#include "BenchSupport.h"

#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric::ostrel::bench;

static llvm::cl::opt<std::string> inputFile(llvm::cl::Positional,
                                            llvm::cl::Required,
                                            llvm::cl::desc("<input file>"));
static llvm::cl::opt<unsigned> runs("runs", llvm::cl::init(3),
                                    llvm::cl::desc("Runs of each (median)"));

int main(int argc, char **argv) {
  llvm::InitLLVM init(argc, argv);
  llvm::cl::ParseCommandLineOptions(argc, argv,
                                    "times the design passes against "
                                    "verification\n");

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  MLIRContext context(registry, MLIRContext::Threading::DISABLED);
  unsigned findings = 0;
  ScopedDiagnosticHandler countFindings(&context, [&](Diagnostic &) {
    ++findings;
    return success();
  });

  llvm::SourceMgr sourceMgr;
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  OwningOpRef<ModuleOp> module =
      parseSourceFile<ModuleOp>(inputFile, sourceMgr, config);
  if (!module)
    return 1;

  using PassFactory = std::unique_ptr<Pass> (*)();
  std::pair<StringRef, PassFactory> passes[] = {
      {"ostrel-check", [] { return vantric::ostrel::createCheckDesign(); }},
      {"ostrel-remove-unused",
       [] { return vantric::ostrel::createRemoveUnusedUnits(); }},
  };
  llvm::outs() << "{";
  std::vector<double> verifyTimes;
  for (unsigned i = 0; i < runs; ++i) {
    OwningOpRef<ModuleOp> copy = module->clone();
    verifyTimes.push_back(timeSeconds([&] { (void)verify(*copy); }));
  }
  llvm::outs() << "\"verify\": " << llvm::format("%.6f", median(verifyTimes));
  for (auto [name, factory] : passes) {
    std::vector<double> times;
    for (unsigned i = 0; i < runs; ++i) {
      OwningOpRef<ModuleOp> copy = module->clone();
      PassManager pm(&context);
      pm.enableVerifier(false);
      pm.addPass(factory());
      findings = 0;
      times.push_back(timeSeconds([&] { (void)pm.run(*copy); }));
    }
    llvm::outs() << ", \"" << name
                 << "\": " << llvm::format("%.6f", median(times)) << ", \""
                 << name << " findings\": " << findings;
  }
  llvm::outs() << "}\n";
  return 0;
}
