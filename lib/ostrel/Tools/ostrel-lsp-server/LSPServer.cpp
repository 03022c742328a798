//===- LSPServer.cpp - The protocol layer of the language server ---------===//
//
// Binds each method of the protocol to the server, publishes the
// diagnostics of every opened or changed document, and declares what the
// server can do in its reply to `initialize`.
//
//===----------------------------------------------------------------------===//

#include "LSPServer.h"

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "llvm/Support/LSP/Logging.h"
#include "llvm/Support/LSP/Transport.h"

using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;
using llvm::json::Value;

namespace {
/// The parameters of `textDocument/rename`, which the protocol library does
/// not declare.
struct RenameParams : lsp::TextDocumentPositionParams {
  std::string newName;
};

// Both parts are read from the same JSON object: the document and position by the base type's
// reader, then the new name. A value that is no object, or lacks `newName`, fails the whole read.
bool fromJSON(const Value &value, RenameParams &result, llvm::json::Path path) {
  llvm::json::ObjectMapper o(value, path);
  return o &&
         fromJSON(value, static_cast<lsp::TextDocumentPositionParams &>(result),
                  path) &&
         o.map("newName", result.newName);
}

/// The messages of a file, noting the id of each outline request read: the
/// outline of a big design is written straight to the output, since as a
/// JSON tree every object of it costs a hash table of 64 entries (about
/// 28 KB a symbol).
class InputNotingOutlineRequests : public lsp::JSONTransportInput {
public:
  // The reading is done by `file`; this class looks at each message on its way through. The base
  // needs the style too, since it chooses by it which of the two read methods to call.
  InputNotingOutlineRequests(std::FILE *in, lsp::JSONStreamStyle style)
      : lsp::JSONTransportInput(style), file(in, style) {}

  bool hasError() const override { return file.hasError(); }
  bool isEndOfInput() const override { return file.isEndOfInput(); }
  llvm::LogicalResult readDelimitedMessage(std::string &json) override {
    return note(file.readDelimitedMessage(json), json);
  }
  llvm::LogicalResult readStandardMessage(std::string &json) override {
    return note(file.readStandardMessage(json), json);
  }

  /// The id of the outline request read last, if the last message read was
  /// one.
  std::optional<Value> outlineRequestId;

private:
  // Hands back the result of the read unchanged, whatever it finds in the message, so noting an id
  // does not affect how the transport goes on.
  llvm::LogicalResult note(llvm::LogicalResult result,
                           const std::string &json) {
    // Cleared ahead of the early returns, so an id does not outlive its own request: the transport
    // handles one message before it reads the next.
    outlineRequestId.reset();
    // Requests are small; the documents that come with others are not
    // parsed twice.
    if (failed(result) || json.size() > 4096 ||
        json.find("textDocument/documentSymbol") == std::string::npos)
      return result;
    // The text search is only a cheap filter, since the method's name may also stand inside
    // another message's strings; the parsed `method` decides. A message that fails to parse here
    // is left for the transport to deal with, and the error is consumed because an llvm::Error
    // dropped unhandled aborts in checked builds.
    llvm::Expected<Value> message = llvm::json::parse(json);
    if (!message) {
      llvm::consumeError(message.takeError());
      return result;
    }
    // Without an `id` nothing is noted. The id is copied as a JSON value, since it may be a number
    // or a string and must go back in the form it came.
    if (const llvm::json::Object *object = message->getAsObject())
      if (object->getString("method") == "textDocument/documentSymbol")
        if (const Value *id = object->get("id"))
          outlineRequestId = *id;
    return result;
  }

  lsp::JSONTransportInputOverFile file;
};

/// Writes what `toJSON` makes of `symbol`, with the keys in the order the
/// transport writes them (sorted).
static void writeSymbol(llvm::json::OStream &os,
                        const lsp::DocumentSymbol &symbol) {
  auto writePosition = [&](const lsp::Position &pos) {
    os.object([&] {
      os.attribute("character", pos.character);
      os.attribute("line", pos.line);
    });
  };
  auto writeRange = [&](const lsp::Range &range) {
    os.object([&] {
      os.attributeBegin("end");
      writePosition(range.end);
      os.attributeEnd();
      os.attributeBegin("start");
      writePosition(range.start);
      os.attributeEnd();
    });
  };
  // Empty children and an empty detail are left out rather than written as empty values. Children
  // are streamed one by one as the recursion reaches them, so its depth is that of the symbols'
  // nesting.
  os.object([&] {
    if (!symbol.children.empty())
      os.attributeArray("children", [&] {
        for (const lsp::DocumentSymbol &child : symbol.children)
          writeSymbol(os, child);
      });
    if (!symbol.detail.empty())
      os.attribute("detail", symbol.detail);
    os.attribute("kind", static_cast<int>(symbol.kind));
    os.attribute("name", symbol.name);
    os.attributeBegin("range");
    writeRange(symbol.range);
    os.attributeEnd();
    os.attributeBegin("selectionRange");
    writeRange(symbol.selectionRange);
    os.attributeEnd();
  });
}

/// Binds the protocol's methods to the server.
class LSPServer {
public:
  // `input` and `output` are needed together for writing outlines directly; if either is null,
  // outlines go through the transport like other replies. The handlers are bound to `this`, so the
  // object must stay where it is while the transport runs. Entries made with `method` answer
  // through a callback, those made with `notification` send no reply.
  LSPServer(Server &server, lsp::JSONTransport &transport,
            InputNotingOutlineRequests *input = nullptr,
            llvm::raw_ostream *output = nullptr)
      : server(server), transport(transport), handler(transport), input(input),
        output(output) {
    handler.method("initialize", this, &LSPServer::onInitialize);
    handler.notification("initialized", this, &LSPServer::onInitialized);
    handler.method("shutdown", this, &LSPServer::onShutdown);
    handler.notification("textDocument/didOpen", this,
                         &LSPServer::onDocumentDidOpen);
    handler.notification("textDocument/didClose", this,
                         &LSPServer::onDocumentDidClose);
    handler.notification("textDocument/didChange", this,
                         &LSPServer::onDocumentDidChange);
    handler.method("textDocument/definition", this,
                   &LSPServer::onGoToDefinition);
    handler.method("textDocument/references", this, &LSPServer::onReference);
    handler.method("textDocument/hover", this, &LSPServer::onHover);
    handler.method("textDocument/documentSymbol", this,
                   &LSPServer::onDocumentSymbol);
    handler.method("textDocument/completion", this, &LSPServer::onCompletion);
    handler.method("textDocument/foldingRange", this,
                   &LSPServer::onFoldingRange);
    handler.method("textDocument/prepareRename", this,
                   &LSPServer::onPrepareRename);
    handler.method("textDocument/rename", this, &LSPServer::onRename);
    // Diagnostics are not the reply to a request: the server sends them unasked, through this
    // callable, which publish() uses.
    publishDiagnostics =
        handler.outgoingNotification<lsp::PublishDiagnosticsParams>(
            "textDocument/publishDiagnostics");
  }

  // The transport's loop ends without an error on `exit`. That counts as success only if
  // `shutdown` came before it, as the protocol asks; `exit` alone gives failure, and so does a
  // transport error, even after `shutdown`.
  llvm::LogicalResult run() {
    if (llvm::Error error = transport.run(handler)) {
      lsp::Logger::error("transport error: {0}", error);
      llvm::consumeError(std::move(error));
      return llvm::failure();
    }
    return llvm::success(shutdownRequested);
  }

private:
  void onInitialize(const lsp::InitializeParams &, lsp::Callback<Value> reply) {
    // What is announced here must agree with the handlers bound in the constructor. Incremental
    // sync makes the editor send edits instead of whole texts, which onDocumentDidChange passes on
    // in order; `prepareProvider` makes it ask onPrepareRename before a rename; without
    // `resolveProvider`, completion items must be complete in the first answer.
    Value capabilities = llvm::json::Object{
        {"textDocumentSync",
         llvm::json::Object{
             {"openClose", true},
             {"change",
              static_cast<int>(lsp::TextDocumentSyncKind::Incremental)},
         }},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"completionProvider",
         llvm::json::Object{
             {"resolveProvider", false},
             {"triggerCharacters", llvm::json::Array{".", "@"}}}},
        {"foldingRangeProvider", true},
        {"renameProvider", llvm::json::Object{{"prepareProvider", true}}},
    };
    reply(llvm::json::Object{
        {"serverInfo",
         llvm::json::Object{{"name", "ostrel-lsp-server"}, {"version", "0.1"}}},
        {"capabilities", std::move(capabilities)},
    });
  }
  void onInitialized(const lsp::InitializedParams &) {}
  // Only sets the flag that run() reads at the end; the loop keeps going until the editor sends
  // `exit`.
  void onShutdown(const lsp::NoParams &, lsp::Callback<std::nullptr_t> reply) {
    shutdownRequested = true;
    reply(nullptr);
  }

  // A published list replaces whatever the editor showed for that file, so the full list is sent
  // each time, an empty one included: that is how mended errors disappear. The version tells the
  // editor which text the ranges belong to.
  void publish(const lsp::URIForFile &uri, int64_t version,
               std::vector<lsp::Diagnostic> diagnostics) {
    lsp::PublishDiagnosticsParams params(uri, version);
    params.diagnostics = std::move(diagnostics);
    publishDiagnostics(params);
  }
  void onDocumentDidOpen(const lsp::DidOpenTextDocumentParams &params) {
    std::vector<lsp::Diagnostic> diagnostics;
    server.addOrUpdateDocument(params.textDocument.uri,
                               params.textDocument.text,
                               params.textDocument.version, diagnostics);
    publish(params.textDocument.uri, params.textDocument.version,
            std::move(diagnostics));
  }
  void onDocumentDidClose(const lsp::DidCloseTextDocumentParams &params) {
    std::optional<int64_t> version =
        server.removeDocument(params.textDocument.uri);
    // No version means the server held no such document, so there is nothing to clear.
    if (!version)
      return;
    // Clear what the editor shows for the closed document.
    publish(params.textDocument.uri, *version, {});
  }
  void onDocumentDidChange(const lsp::DidChangeTextDocumentParams &params) {
    std::vector<lsp::Diagnostic> diagnostics;
    // When the edits cannot be applied, nothing is published and the editor goes on showing the
    // diagnostics of the last version that was handled.
    if (llvm::failed(server.updateDocument(
            params.textDocument.uri, params.contentChanges,
            params.textDocument.version, diagnostics))) {
      lsp::Logger::error("cannot apply the change to '{0}'",
                         params.textDocument.uri.uri());
      return;
    }
    publish(params.textDocument.uri, params.textDocument.version,
            std::move(diagnostics));
  }

  void onGoToDefinition(const lsp::TextDocumentPositionParams &params,
                        lsp::Callback<std::vector<lsp::Location>> reply) {
    std::vector<lsp::Location> locations;
    server.getLocationsOf(params.textDocument.uri, params.position, locations);
    reply(std::move(locations));
  }
  void onReference(const lsp::ReferenceParams &params,
                   lsp::Callback<std::vector<lsp::Location>> reply) {
    std::vector<lsp::Location> locations;
    server.findReferencesOf(params.textDocument.uri, params.position,
                            params.context.includeDeclaration, locations);
    reply(std::move(locations));
  }
  // With nothing to show, the empty optional is sent as JSON null, which the protocol takes as no
  // hover.
  void onHover(const lsp::TextDocumentPositionParams &params,
               lsp::Callback<std::optional<lsp::Hover>> reply) {
    reply(server.findHover(params.textDocument.uri, params.position));
  }
  void onDocumentSymbol(const lsp::DocumentSymbolParams &params,
                        lsp::Callback<std::vector<lsp::DocumentSymbol>> reply) {
    std::vector<lsp::DocumentSymbol> symbols;
    server.findDocumentSymbols(params.textDocument.uri, symbols);
    // The transport's reply is used when direct writing is not set up, or when no id was noted, as
    // for a request longer than 4096 bytes.
    if (!input || !output || !input->outlineRequestId)
      return reply(std::move(symbols));
    // The reply the transport would send, written without the JSON tree.
    std::string body;
    // The body is built in full before anything is sent, since the header in front of it states
    // its length in bytes.
    llvm::raw_string_ostream bodyOs(body);
    llvm::json::OStream os(bodyOs);
    os.object([&] {
      os.attribute("id", *input->outlineRequestId);
      os.attribute("jsonrpc", "2.0");
      os.attributeArray("result", [&] {
        for (const lsp::DocumentSymbol &symbol : symbols)
          writeSymbol(os, symbol);
      });
    });
    // The symbols are no longer needed once `body` holds their text, so they are released before
    // the output is written.
    symbols.clear();
    lsp::Logger::info("--> reply:textDocument/documentSymbol");
    *output << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    // `reply` is not called on this path: a request must be answered once, and the message just
    // written is that answer.
    output->flush();
  }
  void onCompletion(const lsp::CompletionParams &params,
                    lsp::Callback<lsp::CompletionList> reply) {
    reply(server.getCodeCompletion(params.textDocument.uri, params.position));
  }
  // Only lines are sent. Without characters, the protocol folds from the end of the start line, so
  // that line stays visible.
  void onFoldingRange(const lsp::DocumentSymbolParams &params,
                      lsp::Callback<Value> reply) {
    std::vector<FoldingRange> ranges;
    server.getFoldingRanges(params.textDocument.uri, ranges);
    llvm::json::Array result;
    result.reserve(ranges.size());
    for (const FoldingRange &range : ranges)
      result.push_back(llvm::json::Object{{"startLine", range.startLine},
                                          {"endLine", range.endLine}});
    reply(std::move(result));
  }
  void onPrepareRename(const lsp::TextDocumentPositionParams &params,
                       lsp::Callback<Value> reply) {
    std::optional<RenameTarget> target =
        server.prepareRename(params.textDocument.uri, params.position);
    // Null tells the editor that nothing can be renamed at this position. Replying with a plain
    // JSON value lets the same handler send either null or the object below, whose placeholder is
    // the text the editor offers for editing.
    if (!target)
      return reply(nullptr);
    reply(llvm::json::Object{{"range", toJSON(target->range)},
                             {"placeholder", target->placeholder}});
  }
  // The callback takes either an edit or an error, so a rename that is refused reaches the editor
  // as an error reply with its message.
  void onRename(const RenameParams &params,
                lsp::Callback<lsp::WorkspaceEdit> reply) {
    reply(server.rename(params.textDocument.uri, params.position,
                        params.newName));
  }

  Server &server;
  lsp::JSONTransport &transport;
  lsp::MessageHandler handler;
  // Not owned: the transport holds the input, and this pointer only serves to read the id noted
  // for the message being handled.
  InputNotingOutlineRequests *input;
  llvm::raw_ostream *output;
  lsp::OutgoingNotification<lsp::PublishDiagnosticsParams> publishDiagnostics;
  bool shutdownRequested = false;
};
} // namespace

// With a transport made by the caller there is no input that notes ids, so outlines are answered
// through the JSON tree.
llvm::LogicalResult
vantric::ostrel::lspserver::runOstrelLSPServer(Server &server,
                                               lsp::JSONTransport &transport) {
  LSPServer lspServer(server, transport);
  return lspServer.run();
}

llvm::LogicalResult vantric::ostrel::lspserver::runOstrelLSPServer(
    Server &server, std::FILE *in, llvm::raw_ostream &out,
    lsp::JSONStreamStyle style, bool pretty) {
  auto input = std::make_unique<InputNotingOutlineRequests>(in, style);
  // Taken before the input is moved into the transport, which owns it from then on. The transport
  // is declared before the server object and so is destroyed after it, which keeps this pointer
  // valid throughout. `out` is the stream the transport writes to as well, so direct replies and
  // its own messages go to the same place.
  InputNotingOutlineRequests *noting = input.get();
  lsp::JSONTransport transport(std::move(input), out, pretty);
  // Pretty output keeps the transport's own writing.
  LSPServer lspServer(server, transport, pretty ? nullptr : noting, &out);
  return lspServer.run();
}
