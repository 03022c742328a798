//===- Server.h - Documents and queries of the language server --*- C++ -*-===//
//
// The part of the language server that knows IR: it keeps the open
// documents, parses and verifies each one as it changes, and answers the
// position queries of the protocol. While the current text does not parse,
// read-only queries are answered from the last version that parsed where
// the two texts are the same (before the first byte they differ in), and
// queries whose answers edit the text are refused (Server.cpp). It knows
// nothing of the transport, so that the benchmark drives it directly.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LSP_SERVER_SERVER_H
#define OSTREL_LSP_SERVER_SERVER_H

#include "mlir/IR/DialectRegistry.h"
#include "llvm/Support/LSP/Protocol.h"

#include <memory>
#include <optional>

namespace vantric::ostrel::lspserver {

/// The result of `prepareRename`: the name's range and its current text.
struct RenameTarget {
  llvm::lsp::Range range;
  std::string placeholder;
};

/// A foldable range of lines: a design, a unit or a method, from the line
/// it starts on to the line before its closing brace.
struct FoldingRange {
  int startLine, endLine;
};

/// What the server does beyond parsing and verifying a document.
struct ServerOptions {
  /// Runs `ostrel-check` on each document that verifies and publishes its
  /// findings with the verifier's diagnostics.
  bool designChecks = false;
};

class Server {
public:
  explicit Server(const mlir::DialectRegistry &registry,
                  ServerOptions options = {});
  ~Server();

  /// Opens `uri` with `contents`, or replaces what it held, and returns the
  /// diagnostics of parsing and verifying it.
  void addOrUpdateDocument(const llvm::lsp::URIForFile &uri,
                           llvm::StringRef contents, int64_t version,
                           std::vector<llvm::lsp::Diagnostic> &diagnostics);

  /// Applies edits to an open document; fails for an unknown document or an
  /// edit outside it.
  llvm::LogicalResult updateDocument(
      const llvm::lsp::URIForFile &uri,
      llvm::ArrayRef<llvm::lsp::TextDocumentContentChangeEvent> changes,
      int64_t version, std::vector<llvm::lsp::Diagnostic> &diagnostics);

  /// Closes `uri`; returns the version it had, if it was open.
  std::optional<int64_t> removeDocument(const llvm::lsp::URIForFile &uri);

  void getLocationsOf(const llvm::lsp::URIForFile &uri,
                      const llvm::lsp::Position &pos,
                      std::vector<llvm::lsp::Location> &locations);
  void findReferencesOf(const llvm::lsp::URIForFile &uri,
                        const llvm::lsp::Position &pos, bool includeDeclaration,
                        std::vector<llvm::lsp::Location> &references);
  std::optional<llvm::lsp::Hover> findHover(const llvm::lsp::URIForFile &uri,
                                            const llvm::lsp::Position &pos);
  void findDocumentSymbols(const llvm::lsp::URIForFile &uri,
                           std::vector<llvm::lsp::DocumentSymbol> &symbols);
  llvm::lsp::CompletionList getCodeCompletion(const llvm::lsp::URIForFile &uri,
                                              const llvm::lsp::Position &pos);
  void getFoldingRanges(const llvm::lsp::URIForFile &uri,
                        std::vector<FoldingRange> &ranges);
  /// The name rename would change at `pos`; none while the current text
  /// does not parse.
  std::optional<RenameTarget> prepareRename(const llvm::lsp::URIForFile &uri,
                                            const llvm::lsp::Position &pos);
  /// The edits renaming the inner symbol at `pos` to `newName`, or an error
  /// saying why it cannot be renamed (one is that the current text does not
  /// parse: edits are computed only against the text they apply to).
  llvm::Expected<llvm::lsp::WorkspaceEdit>
  rename(const llvm::lsp::URIForFile &uri, const llvm::lsp::Position &pos,
         llvm::StringRef newName);

private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LSP_SERVER_SERVER_H
