//===- NameScanner.h - The `@name` tokens of a document ---------*- C++ -*-===//
//
// Inner references are attributes, of which the parser records no
// position, so the server finds their names in the text itself. The rule
// for what a bare symbol name is lives here once: the scanner reads names
// by it and rename writes them by it.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMESCANNER_H
#define OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMESCANNER_H

#include "mlir/Support/LLVM.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/SMLoc.h"

#include <vector>

namespace vantric::ostrel::lspserver {

/// Whether `c` may continue a symbol name written without quotes.
bool isSymbolNameChar(char c);

/// Whether `name` can be written as `@name` without quotes, the form a
/// renamed symbol is given.
bool isBareSymbolName(llvm::StringRef name);

/// An `@name` token of the text.
struct NameToken {
  /// From the `@` to the end of the name (its closing quote included).
  llvm::SMRange range;
  /// The name as written (the text between the quotes of a quoted name).
  llvm::StringRef name;
  /// Whether it is followed by `::@`, making it the design of a pair.
  bool pairHead = false;
};

/// The `@name` tokens of `text` outside comments and string literals, in
/// text order.
std::vector<NameToken> scanNameTokens(llvm::StringRef text);

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMESCANNER_H
