//===- OstrelLspServerMain.h - The language server's main -------*- C++ -*-===//
//
// The whole of a language server for ostrel IR, for a tool's main to call
// with the dialects its documents may use.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_TOOLS_OSTREL_LSP_SERVER_OSTRELLSPSERVERMAIN_H
#define OSTREL_TOOLS_OSTREL_LSP_SERVER_OSTRELLSPSERVERMAIN_H

#include "llvm/Support/LogicalResult.h"

namespace mlir {
class DialectRegistry;
} // namespace mlir

namespace vantric::ostrel {

/// Reads the command line and serves the Language Server Protocol over
/// standard input and output until the client exits; `registry` holds the
/// dialects the documents may use. Fails on a transport error or an exit
/// without a shutdown request.
llvm::LogicalResult OstrelLspServerMain(int argc, char **argv,
                                        const mlir::DialectRegistry &registry);

} // namespace vantric::ostrel

#endif // OSTREL_TOOLS_OSTREL_LSP_SERVER_OSTRELLSPSERVERMAIN_H
