//===- OstrelLspServerMain.cpp - The language server's main ---------------===//
//
// The command line of the language server: how messages are framed, how
// much it logs, whether it runs the design checks; then the server over
// standard input and output.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/ostrel-lsp-server/OstrelLspServerMain.h"

#include "LSPServer.h"

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/LSP/Logging.h"
#include "llvm/Support/LSP/Transport.h"
#include "llvm/Support/Program.h"

using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

// Turns the process arguments into a running server and returns the message loop's result to the
// caller. The options are local objects that register themselves with LLVM's command line parser
// when constructed, so they must all exist before parsing, and their values count only after it.
// Settings then flow two ways: log level and URI schemes into process-wide state, the rest into
// the server and its loop. The server lives on this stack frame, so the open documents last until
// the loop returns.
llvm::LogicalResult
vantric::ostrel::OstrelLspServerMain(int argc, char **argv,
                                     const mlir::DialectRegistry &registry) {
  // Comes before parsing because on Windows it can replace argc and argv with UTF-8 versions.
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
  // Declares only the flag; its expansion happens after parsing.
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
  // A malformed or unknown option prints an error and exits the process here.
  llvm::cl::ParseCommandLineOptions(argc, argv, "ostrel language server");

  // Assigned after parsing, these win over explicit flags: `-lit-test -log=error` still logs at
  // verbose level.
  if (litTest) {
    inputStyle = lsp::JSONStreamStyle::Delimited;
    logLevel = lsp::Logger::Level::Debug;
    prettyPrint = true;
  }
  lsp::Logger::setLogLevel(logLevel);
  // Tests name their documents `test:///name.mlir`.
  lsp::URIForFile::registerSupportedScheme("test");

  ServerOptions options;
  // Must be set before the server is constructed, which takes the options by value.
  options.designChecks = designChecks;
  Server server(registry, options);

  // Standard framing counts the body in bytes, so newline translation on Windows would put the
  // reader out of step.
  llvm::sys::ChangeStdinToBinary();
  // Standard output carries the JSON replies, so any other text printed there would corrupt the
  // stream; logs go to stderr.
  return runOstrelLSPServer(server, stdin, llvm::outs(), inputStyle,
                            prettyPrint);
}
