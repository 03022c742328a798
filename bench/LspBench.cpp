//===- LspBench.cpp - Language server queries against parse+verify --------===//
//
// Times, in one process and on one thread, what the language server does
// with a file against what ostrel-opt does with it: parse+verify of the
// file, opening it as a document (parse, verify and index), answering
// definition and hover at every inner-reference name of the file,
// references at up to `--asks-per-name` names of each spelling, completion
// at `--completion-asks` names spread over the file, and the outline of
// the whole file. Prints medians as JSON; bench/run reads them.
//
// References and completion are asked at some names only: every use of a
// name gets the same references, and every access to a unit's ports the
// same list of them, so asking at every name makes the run grow with the
// square of the file while each answer grows with the file alone, which
// is what is measured.
//
//===----------------------------------------------------------------------===//

#include "BenchSupport.h"
#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/JSON.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <chrono>
#include <functional>

using namespace mlir;
using namespace vantric::ostrel::bench;
namespace lsp = llvm::lsp;

static llvm::cl::opt<std::string> inputFile(llvm::cl::Positional,
                                            llvm::cl::Required,
                                            llvm::cl::desc("<input file>"));
static llvm::cl::opt<unsigned> runs("runs", llvm::cl::init(5),
                                    llvm::cl::desc("Runs of each measure"));
static llvm::cl::opt<unsigned> asksPerName(
    "asks-per-name", llvm::cl::init(8),
    llvm::cl::desc("References asked at at most this many names of each "
                   "spelling"));
static llvm::cl::opt<unsigned> completionAsks(
    "completion-asks", llvm::cl::init(2000),
    llvm::cl::desc("Completion asked at this many names, evenly spread"));
static llvm::cl::list<std::string>
    queries("queries", llvm::cl::CommaSeparated,
            llvm::cl::desc("The queries to time (default: all; for a "
                           "profiler)"));
static llvm::cl::opt<bool>
    openOnly("open-only", llvm::cl::init(false),
             llvm::cl::desc("Only open the document (for a profiler)"));

/// The position of every `@name` of `text` outside comments and strings
/// (just after the `@`): the names the server's inner-reference queries are
/// asked about; `spellings` gets the name's text for each.
static std::vector<lsp::Position>
namePositions(StringRef text, std::vector<StringRef> &spellings) {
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
    else if (c == '@') {
      positions.emplace_back(line, column + 1);
      size_t end = i + 1;
      while (end != e &&
             (llvm::isAlnum(text[end]) || text[end] == '_' ||
              text[end] == '$' || text[end] == '.' || text[end] == '"'))
        ++end;
      spellings.push_back(text.slice(i + 1, end));
    }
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

  // Each query at every name (references at the first few of each
  // spelling, completion at names spread over the file); per query, the median
  // run's mean and the slowest single answer.
  std::vector<StringRef> spellings;
  std::vector<lsp::Position> positions = namePositions(text, spellings);
  std::vector<lsp::Position> sampled, spread;
  {
    llvm::StringMap<unsigned> asked;
    for (auto [pos, spelling] : llvm::zip_equal(positions, spellings))
      if (asked[spelling]++ < asksPerName)
        sampled.push_back(pos);
    size_t count = std::min<size_t>(completionAsks, positions.size());
    for (size_t i = 0; i != count; ++i)
      spread.push_back(positions[i * positions.size() / count]);
  }
  size_t answered = 0, items = 0;
  auto measure = [&](StringRef name, ArrayRef<lsp::Position> at, auto query,
                     double &mean, double &slowest) {
    std::vector<double> means;
    mean = slowest = 0;
    answered = items = 0;
    if (!queries.empty() && !llvm::is_contained(queries, name))
      return;
    for (unsigned i = 0; i < runs; ++i) {
      auto start = std::chrono::steady_clock::now();
      answered = items = 0;
      for (const lsp::Position &pos : at) {
        auto one = std::chrono::steady_clock::now();
        size_t count = query(pos);
        slowest = std::max(slowest, secondsSince(one));
        answered += count != 0;
        items += count;
      }
      means.push_back(secondsSince(start) / std::max<size_t>(1, at.size()));
    }
    mean = median(means);
  };
  llvm::json::Object result{{"parse+verify", median(parseVerify)},
                            {"open", median(open)},
                            {"diagnostics", int64_t(diagnosticCount)},
                            {"names", int64_t(positions.size())}};
  auto report = [&](StringRef query, size_t asked, double mean,
                    double slowest) {
    result[query] = mean;
    result[(query + "-max").str()] = slowest;
    result[(query + "-asked").str()] = int64_t(asked);
    result[(query + "-found").str()] = int64_t(answered);
    result[(query + "-items").str()] = int64_t(items);
  };
  double mean, slowest;
  measure(
      "definition", positions,
      [&](const lsp::Position &pos) {
        std::vector<lsp::Location> locations;
        server.getLocationsOf(*uri, pos, locations);
        return locations.size();
      },
      mean, slowest);
  report("definition", positions.size(), mean, slowest);
  measure(
      "references", sampled,
      [&](const lsp::Position &pos) {
        std::vector<lsp::Location> locations;
        server.findReferencesOf(*uri, pos, /*includeDeclaration=*/true,
                                locations);
        return locations.size();
      },
      mean, slowest);
  report("references", sampled.size(), mean, slowest);
  measure(
      "hover", positions,
      [&](const lsp::Position &pos) -> size_t {
        std::optional<lsp::Hover> hover = server.findHover(*uri, pos);
        return hover ? hover->contents.value.size() : 0;
      },
      mean, slowest);
  report("hover", positions.size(), mean, slowest);
  measure(
      "completion", spread,
      [&](const lsp::Position &pos) {
        return server.getCodeCompletion(*uri, pos).items.size();
      },
      mean, slowest);
  report("completion", spread.size(), mean, slowest);
  // The outline is one answer for the whole file; its items are the
  // symbols at every depth.
  std::function<size_t(const std::vector<lsp::DocumentSymbol> &)> count =
      [&](const std::vector<lsp::DocumentSymbol> &symbols) {
        size_t n = symbols.size();
        for (const lsp::DocumentSymbol &symbol : symbols)
          n += count(symbol.children);
        return n;
      };
  lsp::Position first(0, 0);
  measure(
      "outline", ArrayRef(first),
      [&](const lsp::Position &) {
        std::vector<lsp::DocumentSymbol> symbols;
        server.findDocumentSymbols(*uri, symbols);
        return count(symbols);
      },
      mean, slowest);
  report("outline", 1, mean, slowest);

  llvm::outs() << llvm::json::Value(std::move(result)) << "\n";
  return 0;
}
