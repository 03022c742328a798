//===- VerifyBench.cpp - Verification with and without threads -----------===//
//
// Parses a file once without verifying it, then verifies fresh copies of it
// with the context's threads on and off in turn, and prints the times as
// JSON. The driver's timing report counts verification as part of parsing,
// and the difference of two timed parses is too noisy to show how much the
// threads help; bench/run uses this tool for that figure.
//
//===----------------------------------------------------------------------===//

#include "BenchSupport.h"

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/ThreadPool.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric::ostrel::bench;

static llvm::cl::opt<std::string> inputFile(llvm::cl::Positional,
                                            llvm::cl::Required,
                                            llvm::cl::desc("<input file>"));
static llvm::cl::opt<unsigned>
    pairs("pairs", llvm::cl::init(2),
          llvm::cl::desc("Verifications with and without threads (each)"));

/// Wall seconds of verifying a fresh copy of `module`.
static double timeVerify(ModuleOp module) {
  // A copy that was never verified, so that nothing a verification leaves
  // behind helps the next one.
  OwningOpRef<ModuleOp> copy = module.clone();
  LogicalResult result = success();
  double seconds = timeSeconds([&] { result = verify(*copy); });
  if (failed(result)) {
    llvm::errs() << "verification failed\n";
    exit(1);
  }
  return seconds;
}

int main(int argc, char **argv) {
  llvm::InitLLVM init(argc, argv);
  llvm::cl::ParseCommandLineOptions(argc, argv,
                                    "times verification with and without "
                                    "threads\n");

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  // As in ostrel-opt: a thread pool of the machine's size, owned here.
  MLIRContext context(registry, MLIRContext::Threading::DISABLED);
  llvm::DefaultThreadPool threadPool;

  llvm::SourceMgr sourceMgr;
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  OwningOpRef<ModuleOp> module =
      parseSourceFile<ModuleOp>(inputFile, sourceMgr, config);
  if (!module)
    return 1;

  context.setThreadPool(threadPool);
  unsigned threads = context.getNumThreads();
  std::vector<double> single, threaded;
  for (unsigned i = 0; i < pairs; ++i) {
    // Alternate which goes first, so that neither always meets the cache
    // state the other left.
    for (bool withThreads : {i % 2 == 1, i % 2 == 0}) {
      context.enableMultithreading(withThreads);
      (withThreads ? threaded : single).push_back(timeVerify(*module));
    }
  }

  auto list = [](llvm::raw_ostream &os, ArrayRef<double> times) {
    os << "[";
    llvm::interleaveComma(times, os,
                          [&](double t) { os << llvm::format("%.6f", t); });
    os << "]";
  };
  llvm::outs() << "{\"threads\": " << threads << ", \"single\": ";
  list(llvm::outs(), single);
  llvm::outs() << ", \"threaded\": ";
  list(llvm::outs(), threaded);
  llvm::outs() << "}\n";
  return 0;
}
