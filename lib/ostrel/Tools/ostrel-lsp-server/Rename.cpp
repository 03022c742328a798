//===- Rename.cpp - Renaming a design or an inner symbol ------------------===//
//
// A rename edits every name the index resolved to the renamed operation.
// It is refused where those edits could be incomplete or wrong: on a
// document that does not verify, for a new name that is not a bare symbol
// name, or for one already defined where the renamed name lives.
//
//===----------------------------------------------------------------------===//

#include "Document.h"
#include "NameScanner.h"

#include "ostrel/IR/OstrelOps.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

/// Whether `ref` names a design or an inner symbol that rename can change.
static bool isRenamable(const NameRef *ref) {
  return ref && ref->target &&
         (isa<DesignOp>(ref->target) ||
          brell::InnerSymbolTable::getInnerSymbol(ref->target));
}

std::optional<RenameTarget> Document::prepareRename(const lsp::Position &pos) {
  const NameRef *ref = findName(pos);
  if (!isRenamable(ref))
    return std::nullopt;
  return RenameTarget{getRange(ref->range), ref->name.str()};
}

llvm::Expected<lsp::WorkspaceEdit> Document::rename(const lsp::Position &pos,
                                                    StringRef newName) {
  auto fail = [](const Twine &message) {
    return llvm::make_error<lsp::LSPError>(message.str(),
                                           lsp::ErrorCode::RequestFailed);
  };
  const NameRef *ref = findName(pos);
  if (!isRenamable(ref))
    return fail("no inner symbol to rename at this position");
  // An operation that fails its own checks resolves none of its names, so
  // the edits would miss them.
  if (!invalidOps.empty())
    return fail("the document does not verify");
  Operation *target = ref->target;
  newName.consume_front("@");
  if (!isBareSymbolName(newName))
    return fail("'" + newName + "' is not a valid symbol name");

  if (newName != ref->name) {
    auto name = StringAttr::get(&context, newName);
    if (auto design = dyn_cast<DesignOp>(target)) {
      if (namespaces.get(design).lookupTable(name) ||
          SymbolTable::lookupSymbolIn(design->getParentOp(), name))
        return fail("'@" + newName + "' is already defined in this file");
    } else if (DesignOp design = getEnclosingDesign(target)) {
      const brell::InnerSymbolTable &table =
          namespaces.getTables().getInnerSymbolTable(design);
      if (table.lookup(name) || table.isAmbiguous(name))
        return fail("'@" + newName + "' is already defined in design '@" +
                    design.getSymName() + "'");
    }
  }

  lsp::WorkspaceEdit edit;
  std::vector<lsp::TextEdit> &edits = edit.changes[uri.uri().str()];
  ArrayRef<const NameRef *> uses = names.getNamesOf(target);
  edits.reserve(uses.size());
  PositionCursor cursor(*this);
  for (const NameRef *name : uses)
    edits.push_back({cursor.getRange(name->range), ("@" + newName).str()});
  return edit;
}
