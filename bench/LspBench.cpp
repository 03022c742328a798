//===- LspBench.cpp - Language server queries against parse+verify --------===//
//
// Times, in one process and on one thread, what the language server does
// with a file against what ostrel-opt does with it: parse+verify of the
// file, opening it as a document (parse, verify and index), and answering
// definition, references and hover at every inner-reference name of the
// file. Prints medians as JSON; bench/run reads them.
//
//===----------------------------------------------------------------------===//

#include "BenchSupport.h"
#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <chrono>

using namespace mlir;
using namespace vantric::ostrel::bench;
namespace lsp = llvm::lsp;

static llvm::cl::opt<std::string> inputFile(llvm::cl::Positional,
                                            llvm::cl::Required,
                                            llvm::cl::desc("<input file>"));
static llvm::cl::opt<unsigned> runs("runs", llvm::cl::init(5),
                                    llvm::cl::desc("Runs of each measure"));
static llvm::cl::opt<bool>
    openOnly("open-only", llvm::cl::init(false),
             llvm::cl::desc("Only open the document (for a profiler)"));

/// The position of every `@name` of `text` outside comments and strings:
/// the names the server's inner-reference queries are asked about.
static std::vector<lsp::Position> namePositions(StringRef text) {
  std::vector<lsp::Position> positions;
  int line = 0, column = 0;
  bool comment = false, string = false;
  for (size_t i = 0, e = text.size(); i != e; ++i, ++column) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      column = -1;
      comment = string = false;
      continue;
    }
    if (comment)
      continue;
    if (string) {
      if (c == '\\')
        ++i, ++column;
      else if (c == '"')
        string = false;
      continue;
    }
    if (c == '"')
      string = true;
    else if (c == '/' && i + 1 != e && text[i + 1] == '/')
      comment = true;
    else if (c == '@')
      positions.emplace_back(line, column + 1);
  }
  return positions;
}

int main(int argc, char **argv) {
  llvm::InitLLVM init(argc, argv);
  llvm::cl::ParseCommandLineOptions(argc, argv,
                                    "times language server queries\n");

  auto buffer = llvm::MemoryBuffer::getFile(inputFile);
  if (!buffer) {
    llvm::errs() << "cannot read " << inputFile << "\n";
    return 1;
  }
  StringRef text = (*buffer)->getBuffer();

  DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);

  SmallString<256> path(inputFile);
  (void)llvm::sys::fs::make_absolute(path);
  llvm::Expected<lsp::URIForFile> uri = lsp::URIForFile::fromFile(path);
  if (!uri) {
    llvm::errs() << llvm::toString(uri.takeError()) << "\n";
    return 1;
  }

  // parse+verify as ostrel-opt does it, and opening the file in the
  // server, alternately, so that both meet the same machine load; both on
  // one thread, as the server runs.
  MLIRContext context(registry, MLIRContext::Threading::DISABLED);
  context.loadAllAvailableDialects();
  vantric::ostrel::lspserver::Server server(registry);
  std::vector<double> parseVerify, open;
  size_t diagnosticCount = 0;
  for (unsigned i = 0; i < runs; ++i) {
    {
      llvm::SourceMgr sourceMgr;
      sourceMgr.AddNewSourceBuffer(
          llvm::MemoryBuffer::getMemBuffer(text, inputFile,
                                           /*RequiresNullTerminator=*/false),
          llvm::SMLoc());
      auto start = std::chrono::steady_clock::now();
      OwningOpRef<ModuleOp> module =
          parseSourceFile<ModuleOp>(sourceMgr, &context);
      parseVerify.push_back(secondsSince(start));
      if (!module) {
        llvm::errs() << inputFile << " does not parse and verify\n";
        return 1;
      }
    }
    std::vector<lsp::Diagnostic> diagnostics;
    // Opening, not replacing: the old document's IR is freed untimed, as
    // the module above is.
    server.removeDocument(*uri);
    auto start = std::chrono::steady_clock::now();
    server.addOrUpdateDocument(*uri, text, i, diagnostics);
    open.push_back(secondsSince(start));
    diagnosticCount = diagnostics.size();
  }

  if (openOnly) {
    llvm::outs() << "{\"parse+verify\": " << median(parseVerify)
                 << ", \"open\": " << median(open) << "}\n";
    return 0;
  }

  // Each query at every name; per query, the median run's mean and the
  // slowest single answer.
  std::vector<lsp::Position> positions = namePositions(text);
  size_t answered = 0;
  auto measure = [&](auto query, double &mean, double &slowest) {
    std::vector<double> means;
    slowest = 0;
    for (unsigned i = 0; i < runs; ++i) {
      auto start = std::chrono::steady_clock::now();
      answered = 0;
      for (const lsp::Position &pos : positions) {
        auto one = std::chrono::steady_clock::now();
        answered += query(pos);
        slowest = std::max(slowest, secondsSince(one));
      }
      means.push_back(secondsSince(start) /
                      std::max<size_t>(1, positions.size()));
    }
    mean = median(means);
  };
  double definitionMean, definitionMax, referencesMean, referencesMax,
      hoverMean, hoverMax;
  size_t definitionsFound, referencesFound, hoversFound;
  measure(
      [&](const lsp::Position &pos) {
        std::vector<lsp::Location> locations;
        server.getLocationsOf(*uri, pos, locations);
        return !locations.empty();
      },
      definitionMean, definitionMax);
  definitionsFound = answered;
  measure(
      [&](const lsp::Position &pos) {
        std::vector<lsp::Location> locations;
        server.findReferencesOf(*uri, pos, /*includeDeclaration=*/true,
                                locations);
        return !locations.empty();
      },
      referencesMean, referencesMax);
  referencesFound = answered;
  measure(
      [&](const lsp::Position &pos) {
        return server.findHover(*uri, pos).has_value();
      },
      hoverMean, hoverMax);
  hoversFound = answered;

  llvm::outs() << "{\"parse+verify\": " << median(parseVerify)
               << ", \"open\": " << median(open)
               << ", \"diagnostics\": " << diagnosticCount
               << ", \"names\": " << positions.size()
               << ", \"definition\": " << definitionMean
               << ", \"definition-max\": " << definitionMax
               << ", \"definition-found\": " << definitionsFound
               << ", \"references\": " << referencesMean
               << ", \"references-max\": " << referencesMax
               << ", \"references-found\": " << referencesFound
               << ", \"hover\": " << hoverMean
               << ", \"hover-max\": " << hoverMax
               << ", \"hover-found\": " << hoversFound << "}\n";
  return 0;
}
