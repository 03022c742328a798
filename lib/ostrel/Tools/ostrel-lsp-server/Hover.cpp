//===- Hover.cpp - What the cursor is on, in Markdown ---------------------===//
//
// Hover over an inner-reference name says what it resolves to, laid out
// from the declaration's description, or where it was looked up in vain;
// over a value, what defines it and its type; over an operation name, the
// operation without its regions.
//
//===----------------------------------------------------------------------===//

#include "Declarations.h"
#include "Document.h"

#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

/// The kind and name of a declaration in bold and code, its display name,
/// then what its description adds.
static std::string formatDeclaration(const Declaration &decl) {
  std::string text;
  llvm::raw_string_ostream os(text);
  // A declaration without a name still gets its kind, followed by a bare `@`.
  os << "**" << decl.hoverKind << "** `@"
     << (decl.name ? decl.name.getValue() : "") << "`";
  if (decl.displayName) {
    os << ", display name \"";
    // Escaping keeps the quoted name unambiguous and on one line: a quote inside it is shown as
    // \22 and a newline as \0A.
    llvm::printEscapedString(decl.displayName.getValue(), os);
    os << "\"";
  }
  os << decl.hoverDetail;
  return text;
}

/// `op` without its regions, as hover shows an operation.
static std::string printOp(Operation *op) {
  std::string text;
  llvm::raw_string_ostream os(text);
  // Local scope numbers values from the nearest operation isolated from above instead of from the
  // whole module, and spells attributes and types out without aliases. Value names can therefore
  // differ from those in the text.
  op->print(os, OpPrintingFlags().skipRegions().useLocalScope());
  return text;
}

// Called for a name whose `target` is null. The two kinds that return early have wordings of their
// own; the others share the last sentence, filled in with what was sought and where.
std::string Document::describeUnresolved(const NameRef &ref) {
  std::string name = ("`@" + ref.name + "`").str();
  StringRef what = "symbol";
  switch (ref.kind) {
  case NameKind::Design:
    return name + " is unresolved: no design of this name";
  case NameKind::InnerRef:
    if (!ref.scopeRef)
      return name + " is unresolved: its design does not exist";
    return name + " is unresolved: no inner symbol of this name in `@" +
           ref.scopeRef.getRoot().getValue().str() + "`";
  case NameKind::Port:
    what = "port";
    break;
  case NameKind::Variable:
    what = "variable";
    break;
  case NameKind::Child:
    what = "instance";
    break;
  case NameKind::Definition:
  case NameKind::Unknown:
    break;
  }
  // A written scope is preferred. Failing that, a child is placed by the operation it was looked
  // up in: with design `Top` and inner symbol `u` this gives `@Top::@u`, and if either is absent
  // only the enclosing unit is mentioned.
  std::string where;
  if (ref.scopeRef) {
    where = spellRef(ref.scopeRef);
  } else if (ref.kind == NameKind::Child && ref.scopeOp) {
    DesignOp design = getEnclosingDesign(ref.scopeOp);
    StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(ref.scopeOp);
    where = design && sym
                ? ("@" + design.getSymName() + "::@" + sym.getValue()).str()
                : "the enclosing unit";
  } else if (ref.kind == NameKind::Child) {
    where = "an opaque step";
  } else {
    where = "an opaque !ostrel.scoperef";
  }
  return name + " is unresolved: no " + what.str() + " of this name in `" +
         where + "`";
}

std::optional<lsp::Hover> Document::findHover(const lsp::Position &pos) {
  const char *loc = getLoc(pos);
  if (!loc)
    return std::nullopt;
  // Names are tried first, then values, then operation names, and the first match answers. The
  // highlighted range is that of the occurrence under the cursor, not of the definition.
  if (const NameRef *ref = names.lookup(loc)) {
    lsp::Hover hover(getRange(ref->range));
    if (!ref->target) {
      hover.contents.value = describeUnresolved(*ref);
      return hover;
    }
    // The entry is inserted empty and filled in place, so `describe` must not add to `hoverTexts`:
    // growing the map would invalidate `it`. Later hovers on the same target reuse the text.
    auto [it, inserted] = hoverTexts.try_emplace(ref->target);
    if (inserted)
      it->second = formatDeclaration(describe(ref->target));
    hover.contents.value = it->second;
    return hover;
  }
  if (const Span *span = findSpan(valueSpans, loc)) {
    const ValueRef &value = values[span->index];
    lsp::Hover hover(getRange(SMRange(SMLoc::getFromPointer(span->start),
                                      SMLoc::getFromPointer(span->end))));
    llvm::raw_string_ostream os(hover.contents.value);
    // The argument is set only for block arguments; an entry for results leaves it null and has
    // `op` set instead.
    if (value.arg) {
      os << "**block argument** " << value.arg.getArgNumber() << " : `"
         << value.arg.getType() << "`";
    } else {
      // A group is shown by its inclusive range of result numbers: first result 2 with three
      // results reads "results 2-4", while a group of one shows just its number.
      os << "**" << (value.numResults == 1 ? "result" : "results") << "** ";
      if (value.numResults == 1)
        os << value.firstResult;
      else
        os << value.firstResult << "-"
           << value.firstResult + value.numResults - 1;
      os << " of `" << value.op->getName() << "` : `";
      // The slice limits the types to this group, as the operation may have results under other
      // names.
      llvm::interleaveComma(TypeRange(value.op->getResultTypes())
                                .slice(value.firstResult, value.numResults),
                            os);
      os << "`";
    }
    return hover;
  }
  // Reached only when neither a name nor a value covers the cursor.
  if (const Span *span = findSpan(opNameSpans, loc)) {
    const AsmParserState::OperationDefinition *def = opNames[span->index];
    lsp::Hover hover(getRange(def->loc));
    llvm::raw_string_ostream os(hover.contents.value);
    os << "**operation** `" << def->op->getName() << "`\n\n```mlir\n"
       << printOp(def->op) << "\n```";
    return hover;
  }
  return std::nullopt;
}
