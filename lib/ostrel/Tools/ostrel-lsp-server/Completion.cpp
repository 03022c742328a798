//===- Completion.cpp - What may be typed at the cursor -------------------===//
//
// Completion reads what is being typed from the current text, which rarely
// parses while typing, and offers names from the last version that did:
// the units of a design after `<@design::@`, the methods of a design after
// a call's `<@design::@`, the ports after `get_port %x, @` and the
// variables after `get_var %x, @` of the unit `%x` refers to, the
// instances a path step can go into after `#ostrel.step<child, @`, the
// designs after `<@`; elsewhere the operation names that start with the
// word before the cursor. Any text and any position answer, possibly with
// an empty list.
//
//===----------------------------------------------------------------------===//

#include "Document.h"
#include "NameScanner.h"

#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/IR/OstrelTypes.h"

#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

namespace vantric::ostrel::lspserver {
/// Where an inner name is being typed, as read from the text before the
/// cursor.
struct InnerNameContext {
  enum Kind {
    /// `<@` or `scoperef<@`: a design.
    Design,
    /// `@design::@`: a unit of `design`.
    Unit,
    /// A call's `<@design::@`: a method of `design`.
    Method,
    /// `get_port %x, @`: a port of the unit `%x` refers to.
    Port,
    /// `get_var %x, @`: a variable of that unit.
    Variable,
    /// `#ostrel.step<child, @`: an instance of the unit the path is in,
    /// or of the unit `scope` names.
    Child,
  } kind;
  /// What was typed of the name.
  StringRef prefix;
  /// The design of a pair; the value of an access (`%x`).
  StringRef design, value;
  /// For a child step, the reference the step before it names.
  StringRef scopeDesign, scopeUnit;
};
} // namespace vantric::ostrel::lspserver

/// Drops trailing blanks.
static StringRef trimEnd(StringRef text) { return text.rtrim(" \t"); }

/// Whether `text` ends with the keyword `word` (not the end of a longer
/// name).
static bool endsWithWord(StringRef text, StringRef word) {
  if (!text.consume_back(word))
    return false;
  return text.empty() || !isSymbolNameChar(text.back());
}

/// Splits off the symbol name (`@name`) `text` ends with; empty when there
/// is none.
static StringRef takeSymbolBack(StringRef &text) {
  size_t start = text.size();
  while (start && isSymbolNameChar(text[start - 1]))
    --start;
  if (!start || text[start - 1] != '@' || start == text.size())
    return {};
  StringRef name = text.substr(start);
  text = text.take_front(start - 1);
  return name;
}

/// What is being typed at the end of `line`, the text of the cursor's line
/// up to it, if it is an inner name.
static std::optional<InnerNameContext> readInnerNameContext(StringRef line) {
  InnerNameContext context;
  size_t start = line.size();
  while (start && isSymbolNameChar(line[start - 1]))
    --start;
  if (!start || line[start - 1] != '@')
    return std::nullopt;
  context.prefix = line.substr(start);
  StringRef before = line.take_front(start - 1);

  // `@design::@`.
  StringRef rest = trimEnd(before);
  if (rest.consume_back("::")) {
    rest = trimEnd(rest);
    context.design = takeSymbolBack(rest);
    if (context.design.empty())
      return std::nullopt;
    rest = trimEnd(rest);
    context.kind = rest.ends_with("<") && rest.contains("ostrel.call")
                       ? InnerNameContext::Method
                       : InnerNameContext::Unit;
    return context;
  }
  // `<@`: a design, in a reference or a scope reference type.
  if (rest.ends_with("<")) {
    context.kind = InnerNameContext::Design;
    return context;
  }
  // `get_port %x, @` and `get_var %x, @`.
  if (rest.consume_back(",")) {
    rest = trimEnd(rest);
    size_t valueStart = rest.size();
    while (valueStart &&
           (isSymbolNameChar(rest[valueStart - 1]) ||
            rest[valueStart - 1] == '-' || rest[valueStart - 1] == '#'))
      --valueStart;
    if (valueStart && rest[valueStart - 1] == '%') {
      context.value = rest.substr(valueStart - 1);
      StringRef op = trimEnd(rest.take_front(valueStart - 1));
      if (endsWithWord(op, "ostrel.get_port")) {
        context.kind = InnerNameContext::Port;
        return context;
      }
      if (endsWithWord(op, "ostrel.get_var")) {
        context.kind = InnerNameContext::Variable;
        return context;
      }
      return std::nullopt;
    }
    // `#ostrel.step<child, @`.
    if (endsWithWord(rest, "child") &&
        trimEnd(rest.drop_back(5)).ends_with("#ostrel.step<")) {
      context.kind = InnerNameContext::Child;
      // The step before, in the same path, names the unit this one starts
      // from.
      StringRef path = rest.drop_back(5);
      size_t open = path.rfind('[');
      if (open != StringRef::npos) {
        StringRef steps = path.substr(open);
        size_t ref = steps.rfind("scoperef<@");
        if (ref != StringRef::npos) {
          StringRef pair = steps.substr(ref + strlen("scoperef<"));
          pair = pair.take_until([](char c) { return c == '>'; });
          auto [design, unit] = pair.split("::");
          context.scopeDesign = design.drop_front().trim();
          context.scopeUnit = unit.trim().drop_front();
        }
      }
      return context;
    }
  }
  return std::nullopt;
}

static lsp::CompletionItemKind getCompletionKind(lsp::SymbolKind kind) {
  switch (kind) {
  case lsp::SymbolKind::Module:
    return lsp::CompletionItemKind::Module;
  case lsp::SymbolKind::Class:
    return lsp::CompletionItemKind::Class;
  case lsp::SymbolKind::Struct:
    return lsp::CompletionItemKind::Struct;
  case lsp::SymbolKind::Property:
    return lsp::CompletionItemKind::Property;
  case lsp::SymbolKind::Field:
    return lsp::CompletionItemKind::Field;
  case lsp::SymbolKind::Variable:
    return lsp::CompletionItemKind::Variable;
  case lsp::SymbolKind::Method:
    return lsp::CompletionItemKind::Method;
  default:
    return lsp::CompletionItemKind::Reference;
  }
}

CompletionIndex &Document::getCompletionIndex() {
  if (completionIndex)
    return *completionIndex;
  completionIndex = std::make_unique<CompletionIndex>();
  CompletionIndex &index = *completionIndex;
  for (auto [i, value] : llvm::enumerate(values)) {
    SMRange loc = value.def->loc;
    index
        .valuesByName[StringRef(loc.Start.getPointer(),
                                loc.End.getPointer() - loc.Start.getPointer())]
        .push_back(i);
  }
  module->walk([&](DesignOp design) {
    index.designs.push_back(design);
    if (design.getSymNameAttr() && isVerified(design))
      index.designsByName.try_emplace(design.getSymName(), design);
  });
  // Pre-order: a nested unit comes after the one around it.
  llvm::DenseMap<Operation *, int> unitIndex;
  module->walk<WalkOrder::PreOrder>([&](ScopeOpInterface unit) {
    const AsmParserState::OperationDefinition *def = asmState.getOpDef(unit);
    if (!def || !isVerified(unit))
      return;
    int parent = -1;
    for (Operation *op = unit->getParentOp(); op && parent < 0;
         op = op->getParentOp())
      parent = unitIndex.lookup_or(op, -1);
    unitIndex[unit] = index.units.size();
    index.units.push_back({getPosition(def->scopeLoc.Start).line,
                           getPosition(def->scopeLoc.End).line, unit, parent});
  });
  return index;
}

DesignOp Document::lookupDesign(StringRef name) {
  return getCompletionIndex().designsByName.lookup(name);
}

ScopeOpInterface Document::findUnitAt(const lsp::Position &pos) {
  // Lines typed since the last version that parsed move the end of a unit
  // past its old end, so without a unit holding the line, the last one
  // starting before it is the one meant. A unit holding the line that is
  // not around that last one ends on the line that one starts on, so that
  // one holds the line too: the innermost unit holding it is that one or
  // one around it.
  ArrayRef<CompletionIndex::UnitLines> units = getCompletionIndex().units;
  auto after = llvm::upper_bound(
      units, pos.line, [](int line, const CompletionIndex::UnitLines &unit) {
        return line < unit.startLine;
      });
  if (after == units.begin())
    return {};
  int startedBefore = after - units.begin() - 1;
  for (int i = startedBefore; i >= 0; i = units[i].parent)
    if (pos.line <= units[i].endLine)
      return units[i].unit;
  return units[startedBefore].unit;
}

/// The operations of interface `OpTy` in `design`, in the order of a walk,
/// listed in `members` on first use.
template <typename OpTy>
static ArrayRef<Operation *> getDesignMembers(
    DesignOp design,
    llvm::DenseMap<Operation *, std::vector<Operation *>> &members) {
  auto [it, inserted] = members.try_emplace(design);
  std::vector<Operation *> &list = it->second;
  if (inserted)
    design.walk([&](OpTy op) { list.push_back(op); });
  return list;
}

void Document::completeInnerNames(const InnerNameContext &context,
                                  const lsp::Position &pos,
                                  lsp::CompletionList &list) {
  auto offer = [&](Operation *op) {
    if (!isVerified(op))
      return;
    // The name the description gives, read first: most candidates do not
    // start with what was typed.
    auto design = dyn_cast<DesignOp>(op);
    StringAttr name = design ? design.getSymNameAttr()
                             : brell::InnerSymbolTable::getInnerSymbol(op);
    if (!name || !name.getValue().starts_with(context.prefix))
      return;
    Declaration decl = describe(op, /*withHover=*/false);
    if (!decl.name || !decl.symbolKind ||
        !decl.name.getValue().starts_with(context.prefix))
      return;
    lsp::CompletionItem item(decl.name.getValue(),
                             getCompletionKind(*decl.symbolKind));
    item.detail = formatOutlineDetail(decl);
    list.items.push_back(std::move(item));
  };
  auto offerChildren = [&](ScopeOpInterface unit, auto children) {
    if (unit && isVerified(unit))
      for (auto child : children(unit))
        offer(child);
  };
  // The unit a typed value refers to: of the definitions of that name whose
  // type is a scope reference, the last at or before the cursor's line, or
  // else the first after it.
  auto findValueUnit = [&]() -> ScopeOpInterface {
    ScopeOpInterface before, after;
    int beforeLine = -1, afterLine = -1;
    auto named = getCompletionIndex().valuesByName.find(context.value);
    if (named == getCompletionIndex().valuesByName.end())
      return {};
    for (unsigned index : named->second) {
      const ValueRef &value = values[index];
      SMRange loc = value.def->loc;
      Value defined = value.arg ? Value(value.arg)
                      : value.numResults
                          ? Value(value.op->getResult(value.firstResult))
                          : Value();
      auto type =
          defined ? dyn_cast<ScopeRefType>(defined.getType()) : ScopeRefType();
      if (!type || !type.getScopeRef())
        continue;
      auto unit = dyn_cast_or_null<ScopeOpInterface>(
          namespaces.get(module->getOperation()).lookupOp(type.getScopeRef()));
      if (!unit)
        continue;
      int line = getPosition(loc.Start).line;
      if (line <= pos.line && line >= beforeLine) {
        before = unit;
        beforeLine = line;
      } else if (line > pos.line && (afterLine < 0 || line < afterLine)) {
        after = unit;
        afterLine = line;
      }
    }
    return before ? before : after;
  };

  switch (context.kind) {
  case InnerNameContext::Design:
    for (DesignOp design : getCompletionIndex().designs)
      offer(design);
    break;
  case InnerNameContext::Unit:
    if (DesignOp design = lookupDesign(context.design))
      for (Operation *unit : getDesignMembers<ScopeOpInterface>(
               design, getCompletionIndex().unitsOf))
        offer(unit);
    break;
  case InnerNameContext::Method:
    if (DesignOp design = lookupDesign(context.design))
      for (Operation *method : getDesignMembers<MethodLikeOpInterface>(
               design, getCompletionIndex().methodsOf))
        offer(method);
    break;
  case InnerNameContext::Port:
    offerChildren(findValueUnit(),
                  [](ScopeOpInterface unit) { return getPorts(unit); });
    break;
  case InnerNameContext::Variable:
    offerChildren(findValueUnit(),
                  [](ScopeOpInterface unit) { return getVariables(unit); });
    break;
  case InnerNameContext::Child: {
    ScopeOpInterface unit;
    if (!context.scopeUnit.empty()) {
      if (DesignOp design = lookupDesign(context.scopeDesign))
        unit = dyn_cast_or_null<ScopeOpInterface>(
            namespaces.get(design).lookupOp(brell::InnerRefAttr::get(
                design.getSymNameAttr(),
                StringAttr::get(module->getContext(), context.scopeUnit))));
    } else {
      unit = findUnitAt(pos);
    }
    offerChildren(unit,
                  [](ScopeOpInterface unit) { return getInstances(unit); });
    break;
  }
  }
}

lsp::CompletionList Document::getCodeCompletion(const lsp::Position &pos,
                                                Document &model,
                                                const lsp::Position &modelPos) {
  lsp::CompletionList list;
  const char *loc = getLoc(pos);
  if (!loc)
    return list;
  const char *lineStart = loc;
  while (lineStart != bufferStart && lineStart[-1] != '\n')
    --lineStart;
  StringRef line(lineStart, loc - lineStart);
  if (std::optional<InnerNameContext> context = readInnerNameContext(line)) {
    if (model.isParsed())
      model.completeInnerNames(*context, modelPos, list);
    return list;
  }

  // The word before the cursor; operation names only complete a word that
  // could begin one.
  const char *start = loc;
  while (start != bufferStart &&
         (llvm::isAlnum(start[-1]) || start[-1] == '_' || start[-1] == '.'))
    --start;
  if (start != bufferStart &&
      (start[-1] == '%' || start[-1] == '@' || start[-1] == '#' ||
       start[-1] == '!' || start[-1] == '^' || start[-1] == '"'))
    return list;
  StringRef prefix(start, loc - start);
  // A document whose parse failed still completes: the names come from
  // the context, not the IR.
  for (RegisteredOperationName name : context.getRegisteredOperations()) {
    StringRef text = name.getStringRef();
    if (!text.starts_with(prefix))
      continue;
    lsp::CompletionItem item(text, lsp::CompletionItemKind::Function);
    item.detail = "operation";
    list.items.push_back(std::move(item));
  }
  // The context's list is not in name order.
  llvm::sort(list.items, [](const lsp::CompletionItem &lhs,
                            const lsp::CompletionItem &rhs) {
    return lhs.label < rhs.label;
  });
  return list;
}
