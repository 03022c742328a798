//===- NameIndex.cpp - What each `@name` of a document stands for ---------===//
//
// One sweep over the scanned tokens and the operations in text order gives
// each token the innermost operation whose text holds it. Pairs resolve
// wherever they stand; every other token is handed to its operation, which
// knows what its names mean.
//
//===----------------------------------------------------------------------===//

#include "NameIndex.h"
#include "NameScanner.h"

#include "ostrel/IR/OstrelAttributes.h"
#include "ostrel/IR/OstrelInterfaces.h"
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
  Operation *namespaceOp = op;
  while (namespaceOp && !brell::InnerRefNamespaceLike::classof(namespaceOp))
    namespaceOp = namespaceOp->getParentOp();
  if (!namespaceOp)
    namespaceOp = root;
  std::unique_ptr<brell::InnerRefNamespace> &ns = namespaces[namespaceOp];
  if (!ns)
    ns = std::make_unique<brell::InnerRefNamespace>(namespaceOp, tables);
  return *ns;
}

namespace {
/// Gives the tokens an operation holds, outside pairs, their meaning.
class OwnNameResolver {
public:
  OwnNameResolver(std::vector<NameRef> &names, NamespaceCache &namespaces)
      : names(names), namespaces(namespaces) {}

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
  // Each child step names an instance in the scope the steps before it
  // reached; the first starts from the unit the path stands in.
  Operation *scope = path->getParentOfType<ScopeOpInterface>();
  const brell::InnerRefNamespace &ns = namespaces.get(path);
  brell::InnerRefAttr scopeRef;
  const unsigned *next = standalone.begin();
  for (auto step : path.getPath().getAsRange<PathStepAttr>()) {
    auto type = dyn_cast<ScopeRefType>(step.getType());
    brell::InnerRefAttr reached = type ? type.getScopeRef() : nullptr;
    if (step.getDirection() == PathDirection::Child && step.getChild()) {
      StringRef child = step.getChild().getValue();
      while (next != standalone.end() && names[*next].name != child)
        ++next;
      if (next == standalone.end())
        return;
      Operation *instance = nullptr;
      auto unit = dyn_cast_or_null<ScopeOpInterface>(scope);
      if (unit && unit.getBodyBlock()) {
        instance =
            ns.lookupInnerSymIn(unit.getBodyBlock(), step.getChild().getAttr());
      } else if (DesignOp design = getEnclosingDesign(path)) {
        // After an opaque step the unit is unknown; inner names are unique
        // in a design, so an instance of this name anywhere in it is the
        // one meant.
        instance = ns.lookupOp(brell::InnerRefAttr::get(
            design.getSymNameAttr(), step.getChild().getAttr()));
        if (!isa_and_nonnull<igraph::InstanceOpInterface>(instance))
          instance = nullptr;
      }
      NameRef &ref = set(*next++, NameKind::Child, instance);
      ref.scopeRef = scopeRef;
      ref.scopeOp = scopeRef ? nullptr : scope;
    }
    scope = reached ? ns.lookupOp(reached) : nullptr;
    scopeRef = reached;
  }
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
    if (stack.empty())
      continue;
    names.emplace_back(token.range, token.name, NameKind::Unknown);
    standalone.emplace_back(stack.back()->op, names.size() - 1);
  }

  // Group by operation; the indices keep text order within each. An
  // operation lacking its own invariants gives its names no meaning.
  llvm::sort(standalone);
  OwnNameResolver resolver(names, namespaces);
  SmallVector<unsigned, 8> group;
  for (size_t i = 0, e = standalone.size(); i != e;) {
    Operation *op = standalone[i].first;
    group.clear();
    for (; i != e && standalone[i].first == op; ++i)
      group.push_back(standalone[i].second);
    if (!invalidOps.contains(op))
      resolver.resolve(op, group);
  }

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
