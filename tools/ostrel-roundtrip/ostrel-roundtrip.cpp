//===- ostrel-roundtrip.cpp - Round-trip checker for IR files -------------===//
//
// Reads an IR file (or each split of it) and, for every input that parses
// and verifies, checks that the custom print is a fixed point and that the
// generic form and the bytecode read back to the same custom print (with
// --strict, to the same IR), before and after canonicalisation. Inputs that
// expect an error, or that do not parse or verify, are skipped. The lit suite
// runs it over every test file, strictly.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/RoundTrip/RoundTrip.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Support/FileUtilities.h"
#include "mlir/Support/ToolUtilities.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;
namespace rt = vantric::ostrel::roundtrip;

static llvm::cl::opt<std::string> inputFilename(llvm::cl::Positional,
                                                llvm::cl::desc("<input file>"),
                                                llvm::cl::Required);

static llvm::cl::opt<bool>
    splitInputFile("split-input-file",
                   llvm::cl::desc("Check each chunk between '// -----' "
                                  "markers on its own"));

static llvm::cl::opt<bool>
    noCanonicalize("no-canonicalize",
                   llvm::cl::desc("Skip the checks after canonicalisation"));

static llvm::cl::opt<bool>
    strict("strict",
           llvm::cl::desc("Also require every read-back to be the same IR "
                          "as the input (generic form and bytecode)"));

static llvm::cl::opt<bool>
    verbose("v", llvm::cl::desc("Say what happens to each input"));

namespace {
struct Counts {
  unsigned checked = 0;
  unsigned skipped = 0;
  unsigned failed = 0;
};
} // namespace

/// "file:line" for a chunk that the splitter named "within split at
/// file:line offset"; the whole name otherwise.
static StringRef chunkName(StringRef identifier) {
  StringRef name = identifier.trim();
  if (name.consume_front("within split at ") && name.consume_back("offset"))
    return name.rtrim();
  return identifier;
}

static void checkChunk(std::unique_ptr<llvm::MemoryBuffer> chunk,
                       const DialectRegistry &registry, Counts &counts) {
  StringRef name = chunkName(chunk->getBufferIdentifier());
  StringRef text = chunk->getBuffer();
  if (text.contains("expected-error")) {
    ++counts.skipped;
    if (verbose)
      llvm::outs() << name << ": skipped (expects an error)\n";
    return;
  }
  MLIRContext context(registry, MLIRContext::Threading::DISABLED);
  context.allowUnregisteredDialects();
  std::string diagnostics;
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    llvm::raw_string_ostream os(diagnostics);
    os << diag.getLocation() << ": " << diag << "\n";
    return success();
  });
  OwningOpRef<ModuleOp> module =
      rt::parseModule(text, &context, /*verify=*/true, name);
  if (!module) {
    ++counts.skipped;
    if (verbose)
      llvm::outs() << name << ": skipped (does not parse or verify)\n"
                   << diagnostics;
    return;
  }
  std::string report;
  llvm::raw_string_ostream os(report);
  rt::CheckOptions options;
  options.canonicalize = !noCanonicalize;
  options.strict = strict;
  if (succeeded(rt::checkRoundTrip(module.get(), os, options))) {
    ++counts.checked;
    if (verbose)
      llvm::outs() << name << ": round trips\n";
    return;
  }
  ++counts.failed;
  llvm::errs() << name << ": " << report << "\n";
}

int main(int argc, char **argv) {
  llvm::InitLLVM initLLVM(argc, argv);
  llvm::cl::ParseCommandLineOptions(argc, argv, "ostrel round-trip checker\n");
  DialectRegistry registry;
  rt::registerOstrelDialects(registry);

  std::string error;
  std::unique_ptr<llvm::MemoryBuffer> input =
      openInputFile(inputFilename, &error);
  if (!input) {
    llvm::errs() << error << "\n";
    return 1;
  }

  Counts counts;
  auto handleChunk = [&](std::unique_ptr<llvm::MemoryBuffer> chunk,
                         raw_ostream &) {
    checkChunk(std::move(chunk), registry, counts);
    return success();
  };
  std::string unused;
  llvm::raw_string_ostream discard(unused);
  (void)splitAndProcessBuffer(std::move(input), handleChunk, discard,
                              splitInputFile ? kDefaultSplitMarker : "");
  llvm::outs() << inputFilename << ": " << counts.checked << " checked, "
               << counts.skipped << " skipped, " << counts.failed
               << " failed\n";
  return counts.failed ? 1 : 0;
}
