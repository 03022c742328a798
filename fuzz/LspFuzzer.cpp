//===- LspFuzzer.cpp - Fuzz target for the language server's lookups ------===//
//
// Opens the input as a document of the language server and asks every
// position query at each name, value and line start of it, and at
// positions outside it: whatever the text, each must answer (possibly with
// nothing) without crashing. Renames, the outline and folding are asked
// too, and the document is edited twice before it closes, the second time
// into text that does not parse, where completion and hover answer from
// the version before.
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"
#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "llvm/Support/Error.h"

using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

/// The server, built once: its context outlives the inputs.
static Server &getServer() {
  static Server *server = new Server(vantric::ostrel::fuzz::getRegistry());
  return *server;
}

/// The positions asked about: where a name or value starts, the start and
/// end of each line, and some outside the text. At most `limit`, so that
/// one input stays quick.
static std::vector<lsp::Position> getPositions(llvm::StringRef text,
                                               size_t limit) {
  std::vector<lsp::Position> positions = {{-1, 0}, {0, -1}, {1 << 20, 0}};
  int line = 0, column = 0;
  for (size_t i = 0, e = text.size(); i != e && positions.size() < limit; ++i) {
    char c = text[i];
    if (column == 0 || c == '@' || c == '%' || c == '^')
      positions.emplace_back(line, column);
    if (c == '@' || c == '%')
      positions.emplace_back(line, column + 1);
    if (c == '\n') {
      positions.emplace_back(line, column);
      positions.emplace_back(line, column + 1000);
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return positions;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > vantric::ostrel::fuzz::kMaxInputSize)
    return 0;
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);
  Server &server = getServer();
  static lsp::URIForFile uri =
      llvm::cantFail(lsp::URIForFile::fromFile("/fuzz/input.mlir"));

  std::vector<lsp::Diagnostic> diagnostics;
  server.addOrUpdateDocument(uri, text, 1, diagnostics);
  for (const lsp::Position &pos : getPositions(text, 400)) {
    std::vector<lsp::Location> locations;
    server.getLocationsOf(uri, pos, locations);
    server.findReferencesOf(uri, pos, /*includeDeclaration=*/true, locations);
    (void)server.findHover(uri, pos);
    (void)server.getCodeCompletion(uri, pos);
    if (server.prepareRename(uri, pos))
      llvm::consumeError(server.rename(uri, pos, "renamed").takeError());
  }
  std::vector<lsp::DocumentSymbol> symbols;
  server.findDocumentSymbols(uri, symbols);
  std::vector<FoldingRange> ranges;
  server.getFoldingRanges(uri, ranges);

  // An edit in the middle of the text, then the queries of the result.
  lsp::TextDocumentContentChangeEvent change;
  change.range = lsp::Range(lsp::Position(0, 0), lsp::Position(1, 0));
  change.text = "\n";
  if (llvm::succeeded(server.updateDocument(uri, change, 2, diagnostics))) {
    std::vector<lsp::Location> locations;
    server.getLocationsOf(uri, lsp::Position(1, 5), locations);
  }
  // Text that does not parse after one that may have: completion reads the
  // new text and takes its names from the version that parsed.
  change.range = lsp::Range(lsp::Position(0, 0), lsp::Position(0, 0));
  change.text = "%x = ostrel.get_port %y, @\n<@top::@\n";
  if (llvm::succeeded(server.updateDocument(uri, change, 3, diagnostics)))
    for (const lsp::Position &pos : getPositions(text, 40)) {
      (void)server.getCodeCompletion(uri, pos);
      (void)server.findHover(uri, pos);
    }
  server.removeDocument(uri);
  return 0;
}
