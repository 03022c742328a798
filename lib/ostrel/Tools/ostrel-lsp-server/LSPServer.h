//===- LSPServer.h - The protocol layer of the language server --*- C++ -*-===//
//
// Maps the requests and notifications of the Language Server Protocol to
// the server's documents and queries.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_LSPSERVER_H
#define OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_LSPSERVER_H

#include "llvm/Support/LSP/Transport.h"
#include "llvm/Support/LogicalResult.h"

#include <cstdio>

namespace vantric::ostrel::lspserver {
class Server;

/// Answers the messages of `transport` from `server` until the transport
/// closes; fails on a transport error or an exit without a shutdown.
llvm::LogicalResult runOstrelLSPServer(Server &server,
                                       llvm::lsp::JSONTransport &transport);

/// Answers the messages read from `in`, writing to `out`; a big outline is
/// written without building it as a JSON tree first.
llvm::LogicalResult runOstrelLSPServer(Server &server, std::FILE *in,
                                       llvm::raw_ostream &out,
                                       llvm::lsp::JSONStreamStyle style,
                                       bool pretty);

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_LSPSERVER_H
