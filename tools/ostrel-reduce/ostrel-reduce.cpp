//===- ostrel-reduce.cpp - Test-case reducer with the ostrel dialects -----===//
//
// An mlir-reduce style driver: shrinks a file of the ostrel dialects (and
// the dialects beside them) to a smaller one that an interestingness script
// still accepts. Besides the reducer's own passes (`reduction-tree`,
// `opt-reduction-pass`), the passes of ostrel-opt can be tried as
// reductions: `ostrel-remove-unused` drops the units nothing uses,
// `canonicalize`, `symbol-dce` and `cse` what nothing reads.
//
// `reduction-tree` is the project's pass (ostrel/Reduce/Reductions.h), with
// MLIR's options: it applies the design-aware reductions of the ostrel and
// quon dialects, keeps quiet the errors of the candidates it rejects, and
// implements traversal modes 0 and 1. `opt-reduction-pass` is MLIR's. An
// input the test does not find interesting is refused before any pass
// starts.
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"
#include "ostrel/Reduce/Reductions.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Reducer/Passes.h"
#include "mlir/Reducer/Tester.h"
#include "mlir/Support/FileUtilities.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/ToolOutputFile.h"
#include "llvm/Support/raw_ostream.h"

#include <optional>

using namespace mlir;

namespace {
/// The options of one reduction pass of the pipeline, read back from its
/// textual form: `reduction-tree{test=t test-arg={a,b} traversal-mode=0}`.
struct ReductionPassOptions {
  std::string passName;
  std::string test;
  SmallVector<std::string> testArgs;
  std::optional<unsigned> traversalMode;
};

/// Splits the options of a pass's textual form at top-level blanks.
SmallVector<StringRef> splitOptions(StringRef options) {
  SmallVector<StringRef> parts;
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0, e = options.size(); i != e; ++i) {
    char c = options[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == ' ' && depth == 0) {
      if (i > start)
        parts.push_back(options.slice(start, i));
      start = i + 1;
    }
  }
  if (start < options.size())
    parts.push_back(options.drop_front(start));
  return parts;
}

/// `value` without one pair of surrounding quotes or braces.
StringRef unwrap(StringRef value) {
  if (value.size() >= 2 && ((value.front() == '\'' && value.back() == '\'') ||
                            (value.front() == '"' && value.back() == '"') ||
                            (value.front() == '{' && value.back() == '}')))
    return value.drop_front().drop_back();
  return value;
}

std::optional<ReductionPassOptions> getReductionOptions(Pass &pass) {
  StringRef name = pass.getArgument();
  if (name != "reduction-tree" && name != "opt-reduction-pass")
    return std::nullopt;
  std::string text;
  llvm::raw_string_ostream os(text);
  pass.printAsTextualPipeline(os);
  StringRef options = StringRef(text).drop_front(name.size());
  options.consume_front("{");
  options.consume_back("}");
  ReductionPassOptions result{name.str(), {}, {}, {}};
  for (StringRef option : splitOptions(options)) {
    auto [key, value] = option.split('=');
    if (key == "test") {
      result.test = unwrap(value).str();
    } else if (key == "test-arg") {
      // A list: `{a,b}`, each element possibly quoted.
      SmallVector<StringRef> args;
      StringRef list = value.starts_with("{") ? unwrap(value) : value;
      if (!list.empty())
        list.split(args, ',');
      for (StringRef arg : args)
        result.testArgs.push_back(unwrap(arg).str());
    } else if (key == "traversal-mode") {
      unsigned mode;
      if (!unwrap(value).getAsInteger(10, mode))
        result.traversalMode = mode;
    }
  }
  return result;
}

} // namespace

static LogicalResult reduceMain(int argc, char **argv) {
  static llvm::cl::OptionCategory category("ostrel-reduce options");
  static llvm::cl::opt<std::string> inputFilename(
      llvm::cl::Positional, llvm::cl::desc("<input file>"), llvm::cl::init("-"),
      llvm::cl::cat(category));
  static llvm::cl::opt<std::string> outputFilename(
      "o", llvm::cl::desc("Output filename for the reduced test case"),
      llvm::cl::value_desc("filename"), llvm::cl::init("-"),
      llvm::cl::cat(category));

  // MLIR's opt-reduction-pass; reduction-tree is the project's
  // (ostrel/Reduce/Reductions.h).
  registerOptReductionPass();
  vantric::ostrel::registerReductionTreePass();
  vantric::ostrel::registerApplyReductionsPass();
  registerTransformsPasses();
  vantric::ostrel::registerOstrelPasses();
  PassPipelineCLParser passPipeline("", "Reduction passes to run");
  llvm::cl::ParseCommandLineOptions(
      argc, argv,
      "ostrel test-case reducer: shrinks a file while an interestingness "
      "test (a script that exits non-zero on an interesting file) still "
      "accepts it\n");

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  vantric::ostrel::registerReductionInterfaces(registry);
  MLIRContext context(registry);

  // Diagnostics show the text they point at. reduction-tree drops those of
  // the candidates it rejects itself.
  llvm::SourceMgr sourceMgr;
  SourceMgrDiagnosticHandler sourceHandler(sourceMgr, &context);

  std::string errorMessage;
  std::unique_ptr<llvm::MemoryBuffer> input =
      openInputFile(inputFilename, &errorMessage);
  if (!input) {
    llvm::errs() << "ostrel-reduce: " << errorMessage << "\n";
    return failure();
  }
  sourceMgr.AddNewSourceBuffer(std::move(input), llvm::SMLoc());
  OwningOpRef<ModuleOp> module =
      parseSourceFile<ModuleOp>(sourceMgr, ParserConfig(&context));
  if (!module)
    return failure();

  PassManager pm(&context, ModuleOp::getOperationName());
  auto errorHandler = [&](const Twine &message) {
    return emitError(UnknownLoc::get(&context)) << message;
  };
  if (failed(passPipeline.addToPipeline(pm, errorHandler)))
    return failure();

  SmallVector<ReductionPassOptions> reductions;
  for (Pass &pass : pm.getPasses())
    if (std::optional<ReductionPassOptions> options = getReductionOptions(pass))
      reductions.push_back(std::move(*options));

  for (const ReductionPassOptions &options : reductions) {
    if (options.traversalMode.value_or(0) > 1) {
      llvm::errs() << "ostrel-reduce: traversal-mode=" << *options.traversalMode
                   << " is not supported: reduction-tree has traversal-mode=0 "
                      "(single path) and traversal-mode=1 (backtrack)\n";
      return failure();
    }
  }

  // The reducer refuses to start from an input its test does not accept,
  // but says so only for some passes; this says it for all of them before
  // any starts.
  for (const ReductionPassOptions &options : reductions) {
    if (options.test.empty()) {
      llvm::errs() << "ostrel-reduce: " << options.passName
                   << " has no interestingness test: give it test=SCRIPT\n";
      return failure();
    }
    Tester tester(options.test, options.testArgs);
    if (tester.isInteresting(*module).first == Tester::Interestingness::True)
      continue;
    llvm::errs() << "ostrel-reduce: '" << inputFilename
                 << "' is not interesting: the test '" << options.test
                 << "' exits 0 on it (a test exits 1, or any status but 0, "
                    "126 and 127, on an interesting file)\n";
    return failure();
  }

  if (failed(pm.run(*module)))
    return failure();

  std::unique_ptr<llvm::ToolOutputFile> output =
      openOutputFile(outputFilename, &errorMessage);
  if (!output) {
    llvm::errs() << "ostrel-reduce: " << errorMessage << "\n";
    return failure();
  }
  module->print(output->os());
  output->keep();
  return success();
}

int main(int argc, char **argv) {
  llvm::InitLLVM y(argc, argv);
  return failed(reduceMain(argc, argv)) ? 1 : 0;
}
