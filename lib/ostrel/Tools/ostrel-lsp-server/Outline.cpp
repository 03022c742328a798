//===- Outline.cpp - The document's designs, units and their contents -----===//
//
// The outline lists each design, the units it holds and what they declare
// (ports, wires, variables, instances, methods), laid out from each
// declaration's description; method bodies are not listed.
//
//===----------------------------------------------------------------------===//

#include "Document.h"

#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

std::optional<lsp::DocumentSymbol> Document::buildSymbol(Operation *op) {
  const AsmParserState::OperationDefinition *def = asmState.getOpDef(op);
  if (!def || !isVerified(op))
    return std::nullopt;
  Declaration decl = describe(op, /*withHover=*/false);
  if (!decl.symbolKind)
    return std::nullopt;
  // The detail is the kind, the display name if any, then the type.
  std::string detail = decl.kind.str();
  llvm::raw_string_ostream os(detail);
  if (decl.displayName) {
    os << " \"";
    llvm::printEscapedString(decl.displayName.getValue(), os);
    os << "\"";
  }
  os << decl.outlineDetail;

  SMRange selection = getDefinitionRange(op).value_or(def->loc);
  lsp::DocumentSymbol symbol(decl.name ? decl.name.getValue() : "",
                             *decl.symbolKind, getRange(def->scopeLoc),
                             getRange(selection));
  symbol.detail = std::move(detail);
  if (isa<DesignOp, ScopeOpInterface>(op))
    for (Region &region : op->getRegions())
      for (Operation &child : region.getOps())
        if (std::optional<lsp::DocumentSymbol> nested = buildSymbol(&child))
          symbol.children.push_back(std::move(*nested));
  return symbol;
}

void Document::findDocumentSymbols(std::vector<lsp::DocumentSymbol> &symbols) {
  if (!module)
    return;
  // Designs may also stand in modules the file writes itself.
  module->walk([&](DesignOp design) {
    if (std::optional<lsp::DocumentSymbol> symbol = buildSymbol(design))
      symbols.push_back(std::move(*symbol));
    return WalkResult::skip();
  });
}
