//===- Server.cpp - The open documents of the language server -------------===//
//
// The server owns the context every document is parsed in and the open
// documents by file; each query goes to the document it names. A change
// rebuilds the document from its new text. While the text does not parse,
// which is the normal state while typing, the last version that did is
// kept beside it:
// - answers that edit the text (rename; any code action to come) are
//   computed only against the text they apply to: while the current text
//   does not parse, rename is refused and prepareRename answers null;
// - read-only answers (definition, references, hover, the outline,
//   folding, completion's names) come from the last version that parsed,
//   but only where the two texts are the same: up to the first byte in
//   which they differ, a position is the same in both. A query at a name
//   that lies in that unchanged prefix is answered, with the locations,
//   ranges and lines of the answer that lie in it too; anything else is
//   withheld (null, or left out of a list). Completion reads what is typed
//   from the current text and asks the last version at the cursor when the
//   text before it is unchanged, at the same text in an unchanged end of
//   the file, on the same line when the change kept every line in place,
//   and otherwise where the change starts (`mapCompletion`).
// The diagnostics are always those of the current text.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "Document.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringMap.h"

#include <algorithm>

using namespace mlir;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

namespace {
/// The document that answers a read-only query on a file, and where its
/// positions are those of the current text.
struct Answerer {
  /// The document that answers; null for a file that is not open.
  Document *doc = nullptr;
  /// The current text's document.
  Document *current = nullptr;
  /// The length of the prefix the two texts share, when `doc` is not the
  /// current document, and of the suffix they share after it.
  std::optional<size_t> unchangedPrefix;
  size_t unchangedSuffix = 0;
  /// Whether the changed text between them holds as many line breaks in
  /// both: the change kept every line where it was.
  bool sameLines = false;

  explicit operator bool() const { return doc; }

  /// `pos` of the current text in `doc`: itself, when the name (or the
  /// character) at it and the character after lie in the unchanged
  /// prefix; none otherwise.
  std::optional<lsp::Position> mapQuery(const lsp::Position &pos) const {
    if (!unchangedPrefix)
      return pos;
    std::optional<size_t> offset = current->getOffset(pos);
    if (!offset)
      return std::nullopt;
    StringRef text = current->getContents();
    auto isNameChar = [](char c) {
      return llvm::isAlnum(c) || StringRef("_$.-@%#!").contains(c);
    };
    size_t end = *offset;
    while (end < text.size() && isNameChar(text[end]))
      ++end;
    if (end == *offset)
      ++end;
    // The character after the name is the same too, or both texts end
    // there.
    size_t other = doc->getContents().size();
    if (end < *unchangedPrefix ||
        (end >= text.size() && *unchangedPrefix == text.size() &&
         other == text.size()))
      return pos;
    return std::nullopt;
  }

  /// Whether `range` of `doc` lies in the unchanged prefix, where it is
  /// the same range of the current text.
  bool isMapped(const lsp::Range &range) const {
    if (!unchangedPrefix)
      return true;
    std::optional<size_t> end = doc->getOffset(range.end);
    return end && *end <= *unchangedPrefix;
  }

  /// Whether lines up to `line`, its line break included, lie in the
  /// unchanged prefix.
  bool isLineMapped(int line) const {
    if (!unchangedPrefix)
      return true;
    std::optional<size_t> next = doc->getOffset(lsp::Position(line + 1, 0));
    return next && *next <= *unchangedPrefix;
  }

  /// Where completion asks `doc` which unit holds the cursor and which
  /// definitions come before it (it reads only the line): at `pos` when
  /// the text before it is unchanged; in the unchanged suffix, at the same
  /// text there; in the changed text, on the same line when the change
  /// kept every line where it was, else at the end of the unchanged prefix.
  lsp::Position mapCompletion(const lsp::Position &pos) const {
    if (!unchangedPrefix)
      return pos;
    std::optional<size_t> offset = current->getOffset(pos);
    if (!offset)
      return pos;
    if (*offset <= *unchangedPrefix)
      return pos;
    size_t size = current->getContents().size();
    if (*offset >= size - unchangedSuffix)
      return doc->getPositionAt(doc->getContents().size() - (size - *offset));
    if (sameLines)
      return pos;
    return doc->getPositionAt(*unchangedPrefix);
  }
};

/// Keeps the symbols whose ranges lie in the unchanged prefix; those of a
/// symbol that does not (a design or unit the change is inside) take its
/// place.
void keepMapped(std::vector<lsp::DocumentSymbol> &symbols,
                const Answerer &answerer) {
  std::vector<lsp::DocumentSymbol> kept;
  for (lsp::DocumentSymbol &symbol : symbols) {
    keepMapped(symbol.children, answerer);
    if (answerer.isMapped(symbol.range)) {
      kept.push_back(std::move(symbol));
      continue;
    }
    for (lsp::DocumentSymbol &child : symbol.children)
      kept.push_back(std::move(child));
  }
  symbols = std::move(kept);
}
} // namespace

struct Server::Impl {
  Impl(const DialectRegistry &registry, ServerOptions options)
      : context(registry, MLIRContext::Threading::DISABLED), options(options) {
    context.loadAllAvailableDialects();
    // Notes point at the text; the operation printed again adds nothing.
    context.printOpOnDiagnostic(false);
  }

  /// An open document: its current text, and the last version of it that
  /// parsed when the current one does not, with the length of the prefix
  /// the two texts share.
  struct Entry {
    std::unique_ptr<Document> current, lastParsed;
    size_t unchangedPrefix = 0, unchangedSuffix = 0;
    bool sameLines = false;
  };

  Entry *lookupEntry(const lsp::URIForFile &uri) {
    auto it = documents.find(uri.file());
    return it == documents.end() ? nullptr : &it->second;
  }
  /// What answers read-only queries on `uri`: the current document, or the
  /// last that parsed while the current one does not.
  Answerer lookup(const lsp::URIForFile &uri) {
    Entry *entry = lookupEntry(uri);
    if (!entry)
      return {};
    Document *current = entry->current.get();
    if (!current->isParsed() && entry->lastParsed)
      return {entry->lastParsed.get(), current, entry->unchangedPrefix,
              entry->unchangedSuffix, entry->sameLines};
    return {current, current, std::nullopt};
  }
  /// The document that answers a query whose answer edits the text: the
  /// current one, if it parsed; the edits apply to it.
  Document *lookupEditable(const lsp::URIForFile &uri) {
    Entry *entry = lookupEntry(uri);
    if (!entry || !entry->current->isParsed())
      return nullptr;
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
  if (entry.current->isParsed()) {
    entry.lastParsed.reset();
    return;
  }
  if (entry.lastParsed) {
    StringRef last = entry.lastParsed->getContents();
    size_t prefix = 0, end = std::min(last.size(), contents.size());
    while (prefix != end && last[prefix] == contents[prefix])
      ++prefix;
    size_t suffix = 0;
    while (prefix + suffix != end && last[last.size() - 1 - suffix] ==
                                         contents[contents.size() - 1 - suffix])
      ++suffix;
    entry.unchangedPrefix = prefix;
    entry.unchangedSuffix = suffix;
    entry.sameLines =
        last.slice(prefix, last.size() - suffix).count('\n') ==
        contents.slice(prefix, contents.size() - suffix).count('\n');
  }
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
  Answerer answerer = impl->lookup(uri);
  std::optional<lsp::Position> at =
      answerer ? answerer.mapQuery(pos) : std::nullopt;
  if (!at)
    return;
  size_t first = locations.size();
  answerer.doc->getLocationsOf(*at, locations);
  locations.erase(std::remove_if(locations.begin() + first, locations.end(),
                                 [&](const lsp::Location &location) {
                                   return !answerer.isMapped(location.range);
                                 }),
                  locations.end());
}

void Server::findReferencesOf(const lsp::URIForFile &uri,
                              const lsp::Position &pos, bool includeDeclaration,
                              std::vector<lsp::Location> &references) {
  Answerer answerer = impl->lookup(uri);
  std::optional<lsp::Position> at =
      answerer ? answerer.mapQuery(pos) : std::nullopt;
  if (!at)
    return;
  size_t first = references.size();
  answerer.doc->findReferencesOf(*at, includeDeclaration, references);
  references.erase(std::remove_if(references.begin() + first, references.end(),
                                  [&](const lsp::Location &location) {
                                    return !answerer.isMapped(location.range);
                                  }),
                   references.end());
}

std::optional<lsp::Hover> Server::findHover(const lsp::URIForFile &uri,
                                            const lsp::Position &pos) {
  Answerer answerer = impl->lookup(uri);
  std::optional<lsp::Position> at =
      answerer ? answerer.mapQuery(pos) : std::nullopt;
  if (!at)
    return std::nullopt;
  std::optional<lsp::Hover> hover = answerer.doc->findHover(*at);
  if (hover && hover->range && !answerer.isMapped(*hover->range))
    return std::nullopt;
  return hover;
}

void Server::findDocumentSymbols(const lsp::URIForFile &uri,
                                 std::vector<lsp::DocumentSymbol> &symbols) {
  Answerer answerer = impl->lookup(uri);
  if (!answerer)
    return;
  answerer.doc->findDocumentSymbols(symbols);
  if (answerer.unchangedPrefix)
    keepMapped(symbols, answerer);
}

lsp::CompletionList Server::getCodeCompletion(const lsp::URIForFile &uri,
                                              const lsp::Position &pos) {
  // What is being typed is read from the current text; the names offered
  // come from the document that answers.
  Answerer answerer = impl->lookup(uri);
  if (!answerer)
    return {};
  return answerer.current->getCodeCompletion(pos, *answerer.doc,
                                             answerer.mapCompletion(pos));
}

void Server::getFoldingRanges(const lsp::URIForFile &uri,
                              std::vector<FoldingRange> &ranges) {
  Answerer answerer = impl->lookup(uri);
  if (!answerer)
    return;
  size_t first = ranges.size();
  answerer.doc->getFoldingRanges(ranges);
  // A fold ends on the line before its closing brace, which must be the
  // same too.
  ranges.erase(std::remove_if(ranges.begin() + first, ranges.end(),
                              [&](const FoldingRange &range) {
                                return !answerer.isLineMapped(range.endLine +
                                                              1);
                              }),
               ranges.end());
}

std::optional<RenameTarget> Server::prepareRename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos) {
  if (Document *doc = impl->lookupEditable(uri))
    return doc->prepareRename(pos);
  return std::nullopt;
}

llvm::Expected<lsp::WorkspaceEdit> Server::rename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos,
                                                  StringRef newName) {
  if (Document *doc = impl->lookupEditable(uri))
    return doc->rename(pos, newName);
  if (impl->lookupEntry(uri))
    return llvm::make_error<lsp::LSPError>(
        "the file must parse before it can be renamed in",
        lsp::ErrorCode::RequestFailed);
  return llvm::make_error<lsp::LSPError>(
      ("no open document '" + uri.uri() + "'").str(),
      lsp::ErrorCode::InvalidParams);
}
