//===- Outline.cpp - The document's designs, units and their contents -----===//
//
// The outline lists each design, the units it holds and what they declare
// (ports, wires, variables, instances, methods), laid out from each
// declaration's description; method bodies are not listed. Designs, units
// and methods fold.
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
  SMRange selection = getDefinitionRange(op).value_or(def->loc);
  lsp::DocumentSymbol symbol(decl.name ? decl.name.getValue() : "",
                             *decl.symbolKind, getRange(def->scopeLoc),
                             getRange(selection));
  symbol.detail = formatOutlineDetail(decl);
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

void Document::getFoldingRanges(std::vector<FoldingRange> &ranges) {
  if (!module)
    return;
  // Pre-order, so that the ranges come in the order they start.
  module->walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (!isa<DesignOp, ScopeOpInterface, MethodLikeOpInterface>(op))
      return;
    const AsmParserState::OperationDefinition *def = asmState.getOpDef(op);
    if (!def)
      return;
    // The closing brace's line stays visible when folded.
    int start = getPosition(def->scopeLoc.Start).line;
    int end = getPosition(def->scopeLoc.End).line - 1;
    if (end > start)
      ranges.push_back({start, end});
  });
}
