//===- NameIndex.cpp - What each `@name` of a document stands for ---------===//
//
// One sweep over the scanned tokens and the operations in text order gives
// each token the innermost operation whose text holds it. Pairs resolve
// wherever they stand; every other token is handed to its operation, which
// knows what its names mean. A path step written as an attribute alias has
// its child's name in the alias definition: the paths using the alias
// resolve it.
//
//===----------------------------------------------------------------------===//

#include "NameIndex.h"
#include "NameScanner.h"

#include "ostrel/IR/OstrelAttributes.h"
#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/IR/OstrelTypes.h"
#include "support/InstanceGraphInterfaces.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;

const Span *vantric::ostrel::lspserver::findSpan(ArrayRef<Span> spans,
                                                 const char *loc) {
  auto it = llvm::upper_bound(
      spans, loc, [](const char *l, const Span &s) { return l < s.start; });
  // Spans do not overlap except where one ends as the next begins; the
  // later one, found first, is the one the cursor is on.
  while (it != spans.begin()) {
    --it;
    if (it->start <= loc && loc <= it->end)
      return &*it;
    if (it->end < loc)
      break;
  }
  return nullptr;
}

DesignOp vantric::ostrel::lspserver::getEnclosingDesign(Operation *op) {
  auto design = op->getParentOfType<DesignOp>();
  return design && design.getSymNameAttr() ? design : DesignOp();
}

const brell::InnerRefNamespace &NamespaceCache::get(Operation *op) {
  // The operations between `op` and its namespace operation are noted on
  // the way up, so that the next query from any of them stops there.
  SmallVector<Operation *, 8> passed;
  Operation *namespaceOp = op;
  while (namespaceOp) {
    if (Operation *known = namespaceOf.lookup(namespaceOp)) {
      namespaceOp = known;
      break;
    }
    if (brell::InnerRefNamespaceLike::classof(namespaceOp))
      break;
    passed.push_back(namespaceOp);
    namespaceOp = namespaceOp->getParentOp();
  }
  if (!namespaceOp)
    namespaceOp = root;
  for (Operation *between : passed)
    namespaceOf[between] = namespaceOp;
  std::unique_ptr<brell::InnerRefNamespace> &ns = namespaces[namespaceOp];
  if (!ns)
    ns = std::make_unique<brell::InnerRefNamespace>(namespaceOp, tables);
  return *ns;
}

namespace {
/// An attribute alias whose value is a path step (`#to_b =
/// #ostrel.step<child, @b ...>`): its child's name is written in the alias
/// definition, and each path using the alias resolves it.
struct StepAlias {
  mlir::Attribute value;
  /// The name tokens of the definition's text, in text order.
  llvm::SmallVector<unsigned, 1> names;
};

/// Gives the tokens an operation holds, outside pairs, their meaning.
class OwnNameResolver {
public:
  OwnNameResolver(std::vector<NameRef> &names, NamespaceCache &namespaces,
                  const AsmParserState &asmState,
                  std::vector<StepAlias> &aliases,
                  ArrayRef<std::pair<const char *, unsigned>> aliasUses)
      : names(names), namespaces(namespaces), asmState(asmState),
        aliases(aliases), aliasUses(aliasUses) {}

  /// Resolves the tokens `standalone` (indices into the names, in text
  /// order) of `op`.
  void resolve(Operation *op, ArrayRef<unsigned> standalone);

private:
  NameRef &set(unsigned index, NameKind kind, Operation *target,
               bool defines = false) {
    NameRef &ref = names[index];
    ref.kind = kind;
    ref.target = target;
    ref.defines = defines;
    return ref;
  }
  /// The first of `standalone` spelling `name`, or null.
  const unsigned *find(ArrayRef<unsigned> standalone, StringRef name) {
    for (const unsigned &index : standalone)
      if (names[index].name == name)
        return &index;
    return nullptr;
  }
  /// A name an access looks up in the scope its operand's type names.
  void resolveAccess(Operation *op, ArrayRef<unsigned> standalone,
                     NameKind kind, Value scope, StringRef name,
                     Operation *found);
  void resolvePath(PathOp path, ArrayRef<unsigned> standalone);

  std::vector<NameRef> &names;
  NamespaceCache &namespaces;
  const AsmParserState &asmState;
  std::vector<StepAlias> &aliases;
  /// Where each use of a step alias stands, in text order, with the alias.
  ArrayRef<std::pair<const char *, unsigned>> aliasUses;
};
} // namespace

void OwnNameResolver::resolveAccess(Operation *op,
                                    ArrayRef<unsigned> standalone,
                                    NameKind kind, Value scope, StringRef name,
                                    Operation *found) {
  const unsigned *index = find(standalone, name);
  if (!index)
    return;
  NameRef &ref = set(*index, kind, found);
  if (auto type = dyn_cast<ScopeRefType>(scope.getType()))
    ref.scopeRef = type.getScopeRef();
  ref.scopeOp = op;
}

void OwnNameResolver::resolve(Operation *op, ArrayRef<unsigned> standalone) {
  if (auto design = dyn_cast<DesignOp>(op)) {
    if (const unsigned *index = find(standalone, design.getSymName()))
      set(*index, NameKind::Design, op, /*defines=*/true);
    return;
  }
  if (StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(op))
    if (const unsigned *index = find(standalone, sym.getValue()))
      set(*index, NameKind::Definition, op, /*defines=*/true);

  if (auto getPort = dyn_cast<GetPortOp>(op))
    return resolveAccess(op, standalone, NameKind::Port, getPort.getScope(),
                         getPort.getPortSymbol(),
                         getPort.getPort(namespaces.get(op)));
  if (auto getVar = dyn_cast<GetVarOp>(op))
    return resolveAccess(op, standalone, NameKind::Variable, getVar.getScope(),
                         getVar.getVarName(),
                         getVar.getVar(namespaces.get(op)));
  if (auto path = dyn_cast<PathOp>(op))
    resolvePath(path, standalone);
}

void OwnNameResolver::resolvePath(PathOp path, ArrayRef<unsigned> standalone) {
  const brell::InnerRefNamespace &ns = namespaces.get(path);
  // A child step's name is written in the path, or in the definition of an
  // alias the path uses in its place; whichever comes first in the text is
  // the step's.
  const AsmParserState::OperationDefinition *def = asmState.getOpDef(path);
  if (!def)
    return;
  const char *cursor = def->scopeLoc.Start.getPointer();
  const char *pathEnd = def->scopeLoc.End.getPointer();
  const unsigned *next = standalone.begin();
  auto nextUse = llvm::lower_bound(
      aliasUses, std::make_pair(cursor, 0u),
      [](const auto &lhs, const auto &rhs) { return lhs.first < rhs.first; });

  brell::InnerRefAttr scopeRef;
  (void)walkPathSteps(path, ns, [&](const ResolvedPathStep &step) {
    brell::InnerRefAttr before = std::exchange(scopeRef, step.ref);
    if (!step.isChild())
      return success();
    StringRef child = step.step.getChild().getValue();
    while (next != standalone.end() && names[*next].name != child)
      ++next;
    const unsigned *aliasName = nullptr;
    const char *aliasAt = nullptr;
    for (auto use = nextUse; use != aliasUses.end() && use->first < pathEnd;
         ++use) {
      const StepAlias &alias = aliases[use->second];
      if (alias.value != step.step)
        continue;
      for (const unsigned &index : alias.names)
        if (names[index].name == child)
          aliasName = &index;
      if (aliasName) {
        aliasAt = use->first;
        break;
      }
    }
    const char *inlineAt = next != standalone.end()
                               ? names[*next].range.Start.getPointer()
                               : nullptr;
    unsigned index;
    if (aliasAt && (!inlineAt || aliasAt < inlineAt)) {
      index = *aliasName;
      cursor = aliasAt;
    } else if (inlineAt) {
      index = *next++;
      cursor = inlineAt;
    } else {
      return failure();
    }
    while (nextUse != aliasUses.end() && nextUse->first <= cursor)
      ++nextUse;

    // A child names an instance directly in the unit the steps before it
    // reached. After an opaque step that unit is unknown; inner names are
    // unique in a design, so an instance of this name anywhere in it is
    // the one meant.
    Operation *instance = nullptr;
    ScopeOpInterface from = step.from;
    if (from && from.getBodyBlock()) {
      instance = step.lookupChild(ns);
    } else if (DesignOp design = getEnclosingDesign(path)) {
      instance = ns.lookupOp(brell::InnerRefAttr::get(
          design.getSymNameAttr(), step.step.getChild().getAttr()));
      if (!isa_and_nonnull<UnitInstanceOpInterface>(instance))
        instance = nullptr;
    }
    // An alias used by several paths keeps what the first resolved.
    NameRef &ref = names[index];
    if (ref.kind == NameKind::Child && ref.target)
      return success();
    set(index, NameKind::Child, instance);
    ref.scopeRef = before;
    ref.scopeOp = before ? nullptr : from.getOperation();
    return success();
  });
}

void NameIndex::build(StringRef text, ModuleOp module,
                      const AsmParserState &asmState,
                      NamespaceCache &namespaces,
                      const llvm::DenseSet<Operation *> &invalidOps) {
  std::vector<NameToken> tokens = scanNameTokens(text);
  names.reserve(tokens.size());

  // Operations in the order their text starts: a pre-order walk (the
  // parser records them as they end).
  std::vector<const AsmParserState::OperationDefinition *> ops;
  module->walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (const AsmParserState::OperationDefinition *def = asmState.getOpDef(op))
      ops.push_back(def);
  });

  // A design names few distinct pairs many times over: each is resolved
  // once in each namespace.
  MLIRContext *ctx = module->getContext();
  struct PairTarget {
    Operation *design, *target;
    brell::InnerRefAttr ref;
  };
  llvm::DenseMap<
      std::tuple<const brell::InnerRefNamespace *, StringRef, StringRef>,
      PairTarget>
      pairs;

  // Attribute aliases whose value is a path step, and where each alias
  // definition's text starts (type aliases only end the one before them).
  std::vector<StepAlias> aliases;
  std::vector<std::pair<const char *, int>> aliasStarts;
  std::vector<std::pair<const char *, unsigned>> aliasUses;
  for (const AsmParserState::AttributeAliasDefinition &alias :
       asmState.getAttributeAliasDefs()) {
    int index = -1;
    if (isa_and_nonnull<PathStepAttr>(alias.value)) {
      index = aliases.size();
      aliases.push_back({alias.value, {}});
      for (const SMRange &use : alias.definition.uses)
        aliasUses.emplace_back(use.Start.getPointer(), index);
    }
    aliasStarts.emplace_back(alias.definition.loc.Start.getPointer(), index);
  }
  for (const AsmParserState::TypeAliasDefinition &alias :
       asmState.getTypeAliasDefs())
    aliasStarts.emplace_back(alias.definition.loc.Start.getPointer(), -1);
  llvm::sort(aliasStarts);
  llvm::sort(aliasUses);
  // The step alias whose definition holds `loc`, outside every operation.
  auto findStepAlias = [&](const char *loc) -> int {
    auto it = llvm::upper_bound(
        aliasStarts, loc,
        [](const char *l, const auto &start) { return l < start.first; });
    return it == aliasStarts.begin() ? -1 : std::prev(it)->second;
  };

  // One sweep gives each token the innermost operation whose text holds
  // it; the tokens that are not part of a pair are kept with it, in text
  // order, for the operation to give them their meaning.
  std::vector<std::pair<Operation *, unsigned>> standalone;
  SmallVector<const AsmParserState::OperationDefinition *> stack;
  auto contains = [](const AsmParserState::OperationDefinition *def,
                     const char *loc) {
    return def->scopeLoc.Start.getPointer() <= loc &&
           loc < def->scopeLoc.End.getPointer();
  };
  size_t nextOp = 0;
  for (size_t i = 0, e = tokens.size(); i != e; ++i) {
    const NameToken &token = tokens[i];
    const char *loc = token.range.Start.getPointer();
    while (nextOp != ops.size() &&
           ops[nextOp]->scopeLoc.Start.getPointer() <= loc) {
      const char *opStart = ops[nextOp]->scopeLoc.Start.getPointer();
      while (!stack.empty() && !contains(stack.back(), opStart))
        stack.pop_back();
      stack.push_back(ops[nextOp++]);
    }
    while (!stack.empty() && !contains(stack.back(), loc))
      stack.pop_back();

    // A pair resolves wherever it stands (type aliases included), in the
    // namespace around it.
    if (token.pairHead && i + 1 != e) {
      const NameToken &inner = tokens[++i];
      const brell::InnerRefNamespace &ns = namespaces.get(
          stack.empty() ? module.getOperation() : stack.back()->op);
      auto [it, inserted] = pairs.try_emplace({&ns, token.name, inner.name});
      if (inserted) {
        auto ref = brell::InnerRefAttr::get(StringAttr::get(ctx, token.name),
                                            StringAttr::get(ctx, inner.name));
        Operation *design = ns.lookupTable(ref.getRoot());
        it->second = {design, design ? ns.lookupOp(ref) : nullptr, ref};
      }
      const PairTarget &found = it->second;
      names.emplace_back(token.range, token.name, NameKind::Design,
                         found.design);
      NameRef target{inner.range, inner.name, NameKind::InnerRef, found.target};
      if (found.design)
        target.scopeRef = found.ref;
      names.push_back(target);
      continue;
    }
    if (stack.empty()) {
      if (int alias = findStepAlias(loc); alias >= 0) {
        aliases[alias].names.push_back(names.size());
        names.emplace_back(token.range, token.name, NameKind::Unknown);
      }
      continue;
    }
    names.emplace_back(token.range, token.name, NameKind::Unknown);
    standalone.emplace_back(stack.back()->op, names.size() - 1);
  }

  // Group by operation; the indices keep text order within each. An
  // operation lacking its own invariants gives its names no meaning.
  llvm::sort(standalone);
  OwnNameResolver resolver(names, namespaces, asmState, aliases, aliasUses);
  SmallVector<unsigned, 8> group;
  for (size_t i = 0, e = standalone.size(); i != e;) {
    Operation *op = standalone[i].first;
    group.clear();
    for (; i != e && standalone[i].first == op; ++i)
      group.push_back(standalone[i].second);
    if (!invalidOps.contains(op))
      resolver.resolve(op, group);
  }
  // A path whose steps are all aliases holds no name of its own.
  if (!aliasUses.empty())
    module->walk([&](PathOp path) {
      if (!invalidOps.contains(path) &&
          !llvm::binary_search(standalone,
                               std::make_pair(path.getOperation(), 0u),
                               [](const auto &lhs, const auto &rhs) {
                                 return lhs.first < rhs.first;
                               }))
        resolver.resolve(path, {});
    });

  // Names no operation gave a meaning to (a symbol of another dialect,
  // say) are not inner references: drop them.
  llvm::erase_if(
      names, [](const NameRef &ref) { return ref.kind == NameKind::Unknown; });
  spans.reserve(names.size());
  for (unsigned i = 0, e = names.size(); i != e; ++i) {
    const NameRef &ref = names[i];
    spans.push_back(
        {ref.range.Start.getPointer(), ref.range.End.getPointer(), i});
    if (!ref.target)
      continue;
    namesByTarget[ref.target].push_back(&ref);
    if (ref.defines)
      definitionOf.try_emplace(ref.target, &ref);
  }
}

const NameRef *NameIndex::lookup(const char *loc) const {
  const Span *span = findSpan(spans, loc);
  return span ? &names[span->index] : nullptr;
}
