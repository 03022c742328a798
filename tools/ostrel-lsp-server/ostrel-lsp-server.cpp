//===- ostrel-lsp-server.cpp - Language server for ostrel IR --------------===//
//
// A language server for `.mlir` files of the ostrel dialect and its sibling
// dialects. Besides diagnostics as the file is edited, definitions, uses
// and hover of values and operations, and completion of operation names, it
// follows the names a design is made of: from an instance or a call to the
// class, container or method it names, from a port or variable access to
// the port or variable, from a path step to the instance; it outlines the
// design's units and their contents and renames inner symbols. It speaks
// the Language Server Protocol over standard input and output.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "ostrel/InitAllDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/LSP/Logging.h"
#include "llvm/Support/LSP/Transport.h"
#include "llvm/Support/Program.h"

using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;
using llvm::json::Value;

namespace {
/// The parameters of `textDocument/rename`, which the protocol library does
/// not declare.
struct RenameParams : lsp::TextDocumentPositionParams {
  std::string newName;
};

bool fromJSON(const Value &value, RenameParams &result, llvm::json::Path path) {
  llvm::json::ObjectMapper o(value, path);
  return o &&
         fromJSON(value, static_cast<lsp::TextDocumentPositionParams &>(result),
                  path) &&
         o.map("newName", result.newName);
}

/// Binds the protocol's methods to the server.
class LSPServer {
public:
  LSPServer(Server &server, lsp::JSONTransport &transport)
      : server(server), transport(transport), handler(transport) {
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
    handler.method("textDocument/prepareRename", this,
                   &LSPServer::onPrepareRename);
    handler.method("textDocument/rename", this, &LSPServer::onRename);
    publishDiagnostics =
        handler.outgoingNotification<lsp::PublishDiagnosticsParams>(
            "textDocument/publishDiagnostics");
  }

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
         llvm::json::Object{{"resolveProvider", false},
                            {"triggerCharacters", llvm::json::Array{"."}}}},
        {"renameProvider", llvm::json::Object{{"prepareProvider", true}}},
    };
    reply(llvm::json::Object{
        {"serverInfo",
         llvm::json::Object{{"name", "ostrel-lsp-server"}, {"version", "0.1"}}},
        {"capabilities", std::move(capabilities)},
    });
  }
  void onInitialized(const lsp::InitializedParams &) {}
  void onShutdown(const lsp::NoParams &, lsp::Callback<std::nullptr_t> reply) {
    shutdownRequested = true;
    reply(nullptr);
  }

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
    if (!version)
      return;
    // Clear what the editor shows for the closed document.
    publish(params.textDocument.uri, *version, {});
  }
  void onDocumentDidChange(const lsp::DidChangeTextDocumentParams &params) {
    std::vector<lsp::Diagnostic> diagnostics;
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
  void onHover(const lsp::TextDocumentPositionParams &params,
               lsp::Callback<std::optional<lsp::Hover>> reply) {
    reply(server.findHover(params.textDocument.uri, params.position));
  }
  void onDocumentSymbol(const lsp::DocumentSymbolParams &params,
                        lsp::Callback<std::vector<lsp::DocumentSymbol>> reply) {
    std::vector<lsp::DocumentSymbol> symbols;
    server.findDocumentSymbols(params.textDocument.uri, symbols);
    reply(std::move(symbols));
  }
  void onCompletion(const lsp::CompletionParams &params,
                    lsp::Callback<lsp::CompletionList> reply) {
    reply(server.getCodeCompletion(params.textDocument.uri, params.position));
  }
  void onPrepareRename(const lsp::TextDocumentPositionParams &params,
                       lsp::Callback<Value> reply) {
    std::optional<RenameTarget> target =
        server.prepareRename(params.textDocument.uri, params.position);
    if (!target)
      return reply(nullptr);
    reply(llvm::json::Object{{"range", toJSON(target->range)},
                             {"placeholder", target->placeholder}});
  }
  void onRename(const RenameParams &params,
                lsp::Callback<lsp::WorkspaceEdit> reply) {
    reply(server.rename(params.textDocument.uri, params.position,
                        params.newName));
  }

  Server &server;
  lsp::JSONTransport &transport;
  lsp::MessageHandler handler;
  lsp::OutgoingNotification<lsp::PublishDiagnosticsParams> publishDiagnostics;
  bool shutdownRequested = false;
};
} // namespace

int main(int argc, char **argv) {
  llvm::InitLLVM initLLVM(argc, argv);
  llvm::cl::opt<lsp::JSONStreamStyle> inputStyle{
      "input-style",
      llvm::cl::desc("Input JSON stream encoding"),
      llvm::cl::values(clEnumValN(lsp::JSONStreamStyle::Standard, "standard",
                                  "usual LSP protocol"),
                       clEnumValN(lsp::JSONStreamStyle::Delimited, "delimited",
                                  "messages delimited by `// -----` lines, "
                                  "with // comment support")),
      llvm::cl::init(lsp::JSONStreamStyle::Standard),
      llvm::cl::Hidden,
  };
  llvm::cl::opt<bool> litTest{
      "lit-test",
      llvm::cl::desc(
          "Abbreviation for -input-style=delimited -pretty -log=verbose. "
          "Intended to simplify lit tests"),
      llvm::cl::init(false),
  };
  llvm::cl::opt<lsp::Logger::Level> logLevel{
      "log",
      llvm::cl::desc("Verbosity of log messages written to stderr"),
      llvm::cl::values(
          clEnumValN(lsp::Logger::Level::Error, "error", "Error messages only"),
          clEnumValN(lsp::Logger::Level::Info, "info",
                     "High level execution tracing"),
          clEnumValN(lsp::Logger::Level::Debug, "verbose",
                     "Low level details")),
      llvm::cl::init(lsp::Logger::Level::Info),
  };
  llvm::cl::opt<bool> prettyPrint{
      "pretty",
      llvm::cl::desc("Pretty-print JSON output"),
      llvm::cl::init(false),
  };
  llvm::cl::opt<bool> designChecks{
      "design-checks",
      llvm::cl::desc("Publish the findings of ostrel-check (cycles, drivers, "
                     "unused units, ...) for documents that verify"),
      llvm::cl::init(false),
  };
  llvm::cl::ParseCommandLineOptions(argc, argv, "ostrel language server");

  if (litTest) {
    inputStyle = lsp::JSONStreamStyle::Delimited;
    logLevel = lsp::Logger::Level::Debug;
    prettyPrint = true;
  }
  lsp::Logger::setLogLevel(logLevel);
  // Tests name their documents `test:///name.mlir`.
  lsp::URIForFile::registerSupportedScheme("test");

  // The dialects ostrel-opt reads, so that every file it accepts opens here.
  mlir::DialectRegistry registry;
  vantric::ostrel::registerOstrelDialects(registry);
  ServerOptions options;
  options.designChecks = designChecks;
  Server server(registry, options);

  llvm::sys::ChangeStdinToBinary();
  lsp::JSONTransport transport(stdin, llvm::outs(), inputStyle, prettyPrint);
  LSPServer lspServer(server, transport);
  return llvm::failed(lspServer.run()) ? 1 : 0;
}
