//===- Server.cpp - The open documents of the language server -------------===//
//
// The server owns the context every document is parsed in and the open
// documents by file; each query goes to the document it names. A change
// rebuilds the document from its new text. While the text does not parse,
// which is the normal state while typing, the queries are answered from the
// last version that did; the diagnostics are always those of the text.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "Document.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringMap.h"

using namespace mlir;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

struct Server::Impl {
  Impl(const DialectRegistry &registry, ServerOptions options)
      : context(registry, MLIRContext::Threading::DISABLED), options(options) {
    context.loadAllAvailableDialects();
    // Notes point at the text; the operation printed again adds nothing.
    context.printOpOnDiagnostic(false);
  }

  /// An open document: its current text, and the last version of it that
  /// parsed when the current one does not.
  struct Entry {
    std::unique_ptr<Document> current, lastParsed;
  };

  Entry *lookupEntry(const lsp::URIForFile &uri) {
    auto it = documents.find(uri.file());
    return it == documents.end() ? nullptr : &it->second;
  }
  /// The document that answers queries on `uri`: the current one, or the
  /// last that parsed while the current one does not.
  Document *lookup(const lsp::URIForFile &uri) {
    Entry *entry = lookupEntry(uri);
    if (!entry)
      return nullptr;
    if (!entry->current->isParsed() && entry->lastParsed)
      return entry->lastParsed.get();
    return entry->current.get();
  }

  MLIRContext context;
  ServerOptions options;
  llvm::StringMap<Entry> documents;
};

Server::Server(const DialectRegistry &registry, ServerOptions options)
    : impl(std::make_unique<Impl>(registry, options)) {}
Server::~Server() = default;

void Server::addOrUpdateDocument(const lsp::URIForFile &uri, StringRef contents,
                                 int64_t version,
                                 std::vector<lsp::Diagnostic> &diagnostics) {
  Impl::Entry &entry = impl->documents[uri.file()];
  // Only the last version that parsed is kept beside the current one.
  std::unique_ptr<Document> previous = std::move(entry.current);
  if (previous && previous->isParsed())
    entry.lastParsed = std::move(previous);
  previous.reset();
  entry.current = std::make_unique<Document>(
      impl->context, uri, contents, version, impl->options, diagnostics);
  if (entry.current->isParsed())
    entry.lastParsed.reset();
}

LogicalResult
Server::updateDocument(const lsp::URIForFile &uri,
                       ArrayRef<lsp::TextDocumentContentChangeEvent> changes,
                       int64_t version,
                       std::vector<lsp::Diagnostic> &diagnostics) {
  Impl::Entry *entry = impl->lookupEntry(uri);
  if (!entry)
    return failure();
  std::string contents = entry->current->getContents().str();
  if (failed(lsp::TextDocumentContentChangeEvent::applyTo(changes, contents)))
    return failure();
  addOrUpdateDocument(uri, contents, version, diagnostics);
  return success();
}

std::optional<int64_t> Server::removeDocument(const lsp::URIForFile &uri) {
  auto it = impl->documents.find(uri.file());
  if (it == impl->documents.end())
    return std::nullopt;
  int64_t version = it->second.current->getVersion();
  impl->documents.erase(it);
  return version;
}

void Server::getLocationsOf(const lsp::URIForFile &uri,
                            const lsp::Position &pos,
                            std::vector<lsp::Location> &locations) {
  if (Document *doc = impl->lookup(uri))
    doc->getLocationsOf(pos, locations);
}

void Server::findReferencesOf(const lsp::URIForFile &uri,
                              const lsp::Position &pos, bool includeDeclaration,
                              std::vector<lsp::Location> &references) {
  if (Document *doc = impl->lookup(uri))
    doc->findReferencesOf(pos, includeDeclaration, references);
}

std::optional<lsp::Hover> Server::findHover(const lsp::URIForFile &uri,
                                            const lsp::Position &pos) {
  if (Document *doc = impl->lookup(uri))
    return doc->findHover(pos);
  return std::nullopt;
}

void Server::findDocumentSymbols(const lsp::URIForFile &uri,
                                 std::vector<lsp::DocumentSymbol> &symbols) {
  if (Document *doc = impl->lookup(uri))
    doc->findDocumentSymbols(symbols);
}

lsp::CompletionList Server::getCodeCompletion(const lsp::URIForFile &uri,
                                              const lsp::Position &pos) {
  // What is being typed is read from the current text; the names offered
  // come from the document that answers.
  if (Impl::Entry *entry = impl->lookupEntry(uri))
    return entry->current->getCodeCompletion(pos, *impl->lookup(uri));
  return {};
}

void Server::getFoldingRanges(const lsp::URIForFile &uri,
                              std::vector<FoldingRange> &ranges) {
  if (Document *doc = impl->lookup(uri))
    doc->getFoldingRanges(ranges);
}

std::optional<RenameTarget> Server::prepareRename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos) {
  if (Document *doc = impl->lookup(uri))
    return doc->prepareRename(pos);
  return std::nullopt;
}

llvm::Expected<lsp::WorkspaceEdit> Server::rename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos,
                                                  StringRef newName) {
  if (Document *doc = impl->lookup(uri))
    return doc->rename(pos, newName);
  return llvm::make_error<lsp::LSPError>(
      ("no open document '" + uri.uri() + "'").str(),
      lsp::ErrorCode::InvalidParams);
}
