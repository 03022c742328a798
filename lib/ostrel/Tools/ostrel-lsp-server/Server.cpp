//===- Server.cpp - The open documents of the language server -------------===//
//
// The server owns the context every document is parsed in and the open
// documents by file; each query goes to the document it names. A change
// rebuilds the document from its new text.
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

  Document *lookup(const lsp::URIForFile &uri) {
    auto it = documents.find(uri.file());
    return it == documents.end() ? nullptr : it->second.get();
  }

  MLIRContext context;
  ServerOptions options;
  llvm::StringMap<std::unique_ptr<Document>> documents;
};

Server::Server(const DialectRegistry &registry, ServerOptions options)
    : impl(std::make_unique<Impl>(registry, options)) {}
Server::~Server() = default;

void Server::addOrUpdateDocument(const lsp::URIForFile &uri, StringRef contents,
                                 int64_t version,
                                 std::vector<lsp::Diagnostic> &diagnostics) {
  // The old document goes first: its IR lives in the same context.
  impl->documents.erase(uri.file());
  impl->documents[uri.file()] = std::make_unique<Document>(
      impl->context, uri, contents, version, impl->options, diagnostics);
}

LogicalResult
Server::updateDocument(const lsp::URIForFile &uri,
                       ArrayRef<lsp::TextDocumentContentChangeEvent> changes,
                       int64_t version,
                       std::vector<lsp::Diagnostic> &diagnostics) {
  Document *doc = impl->lookup(uri);
  if (!doc)
    return failure();
  std::string contents = doc->getContents().str();
  if (failed(lsp::TextDocumentContentChangeEvent::applyTo(changes, contents)))
    return failure();
  addOrUpdateDocument(uri, contents, version, diagnostics);
  return success();
}

std::optional<int64_t> Server::removeDocument(const lsp::URIForFile &uri) {
  auto it = impl->documents.find(uri.file());
  if (it == impl->documents.end())
    return std::nullopt;
  int64_t version = it->second->getVersion();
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
  if (Document *doc = impl->lookup(uri))
    return doc->getCodeCompletion(pos);
  return {};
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
