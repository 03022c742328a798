//===- Diagnostics.cpp - Verification, design checks and diagnostics ------===//
//
// What the editor shows as a document changes: the diagnostics of parsing
// and verifying it and, when asked for, the findings of the design checks,
// each at the range of the text its location points to.
//
//===----------------------------------------------------------------------===//

#include "Document.h"

#include "ostrel/Checks/DesignChecks.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/IR/Verifier.h"

using namespace mlir;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

void Document::verify(const ServerOptions &options) {
  if (succeeded(mlir::verify(*module))) {
    // The design checks read but never change the IR, so the index sees
    // the document as parsed. They judge every design of the document at
    // once, those in modules the file writes itself included, with the
    // severities ostrel-check gives.
    if (options.designChecks)
      (void)runDesignChecks(*module, getAllChecks());
    return;
  }
  // Accessors rely on what verification establishes (required properties,
  // operand counts): an operation lacking it is left without meaning.
  // Parents go first, as in the verifier: a child's verifier may read its
  // parent (a return reads its function's type), so below an operation
  // that fails nothing is verified and everything is left without meaning.
  ScopedDiagnosticHandler quiet(&context,
                                [](mlir::Diagnostic &) { return success(); });
  module->walk<WalkOrder::PreOrder>([&](Operation *op) {
    std::optional<RegisteredOperationName> name = op->getRegisteredInfo();
    if (!name || succeeded(name->verifyInvariants(op)))
      return WalkResult::advance();
    op->walk([&](Operation *nested) { invalidOps.insert(nested); });
    return WalkResult::skip();
  });
}

std::optional<SMRange> Document::getRangeOf(Location loc) {
  std::optional<SMRange> found;
  loc->walk([&](Location nested) {
    auto fileLoc = dyn_cast<FileLineColLoc>(nested);
    if (!fileLoc || fileLoc.getFilename() != uri.file())
      return WalkResult::advance();
    SMLoc start = sourceMgr.FindLocForLineAndColumn(
        sourceMgr.getMainFileID(), fileLoc.getLine(), fileLoc.getColumn());
    if (!start.isValid())
      return WalkResult::advance();
    found = AsmParserState::convertIdLocToRange(start);
    return WalkResult::interrupt();
  });
  return found;
}

void Document::convertDiagnostic(mlir::Diagnostic &diag,
                                 lsp::Diagnostic &result) {
  result.source = "ostrel";
  result.message = diag.str();
  switch (diag.getSeverity()) {
  case DiagnosticSeverity::Error:
    result.severity = lsp::DiagnosticSeverity::Error;
    break;
  case DiagnosticSeverity::Warning:
    result.severity = lsp::DiagnosticSeverity::Warning;
    break;
  case DiagnosticSeverity::Remark:
  case DiagnosticSeverity::Note:
    result.severity = lsp::DiagnosticSeverity::Information;
    break;
  }
  // A diagnostic without a place in this file stands at its start.
  std::optional<SMRange> range = getRangeOf(diag.getLocation());
  result.range = range ? getRange(*range) : lsp::Range(lsp::Position(0, 0));

  std::vector<lsp::DiagnosticRelatedInformation> related;
  for (mlir::Diagnostic &note : diag.getNotes()) {
    std::optional<SMRange> noteRange = getRangeOf(note.getLocation());
    related.emplace_back(
        lsp::Location(uri, noteRange ? getRange(*noteRange) : result.range),
        note.str());
  }
  if (!related.empty())
    result.relatedInformation = std::move(related);
}
