//===- ostrel-reduce.cpp - Test-case reducer with the ostrel dialects -----===//
//
// An mlir-reduce style driver: shrinks a file of the ostrel dialects (and
// the dialects beside them) to a smaller one that an interestingness script
// still accepts. Besides the reducer's own passes (`reduction-tree`,
// `opt-reduction-pass`), the passes of ostrel-opt can be tried as
// reductions: `ostrel-remove-unused` drops the units nothing uses,
// `canonicalize`, `symbol-dce` and `cse` what nothing reads.
//
//===----------------------------------------------------------------------===//

#include "ostrel/InitAllDialects.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Reducer/Tester.h"
#include "mlir/Tools/mlir-reduce/MlirReduceMain.h"
#include "mlir/Transforms/Passes.h"

#include "llvm/Support/raw_ostream.h"

#include <optional>

using namespace mlir;

/// The value of `key=` in a reduction pass's options, up to the next blank
/// or brace; all of them when the key may repeat.
static void collectOptionValues(StringRef arg, StringRef key,
                                SmallVectorImpl<std::string> &values) {
  for (size_t at = arg.find(key); at != StringRef::npos;
       at = arg.find(key, at + 1)) {
    // `test=` is also the end of `test-arg=`; only whole keys count.
    if (at && !llvm::is_contained(StringRef(" {'\"=-"), arg[at - 1]))
      continue;
    StringRef value = arg.drop_front(at + key.size());
    values.push_back(value.take_until([](char c) {
                            return c == ' ' || c == '}' || c == '\'';
                          })
                         .str());
  }
}

/// The reducer refuses to start from an input its test does not accept, but
/// says so only for some passes; this says it for all of them before it
/// starts. Returns whether the input was found uninteresting.
static bool reportUninterestingInput(int argc, char **argv) {
  std::optional<StringRef> input;
  SmallVector<std::string> scripts, scriptArgs;
  for (int i = 1; i < argc; ++i) {
    StringRef arg = argv[i];
    if (arg == "-o" || arg == "--o") {
      ++i;
      continue;
    }
    if (!arg.starts_with("-")) {
      input = arg;
      continue;
    }
    collectOptionValues(arg, "test=", scripts);
    collectOptionValues(arg, "test-arg=", scriptArgs);
  }
  if (!input || *input == "-" || scripts.size() != 1)
    return false;
  Tester tester(scripts.front(), scriptArgs);
  if (tester.isInteresting(*input) == Tester::Interestingness::True)
    return false;
  llvm::errs() << "ostrel-reduce: '" << *input
               << "' is not interesting: the test '" << scripts.front()
               << "' exits 0 on it (a test exits 1 on an interesting file)\n";
  return true;
}

int main(int argc, char **argv) {
  if (reportUninterestingInput(argc, argv))
    return 1;
  registerTransformsPasses();
  vantric::ostrel::registerOstrelPasses();

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  MLIRContext context(registry);
  return failed(mlirReduceMain(argc, argv, context));
}
