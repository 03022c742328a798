//===- Server.cpp - Documents and queries of the language server ----------===//
//
// Each document is parsed with an AsmParserState, which records where every
// operation, value and block stands in the text. Inner references are
// attributes, of which the parser records nothing, so the `@name` tokens of
// the text are found by a scan of the buffer (outside the parser, which
// stays as it is) and each is given its meaning from the innermost
// operation around it: the inner symbol the operation defines, the target
// of an `@design::@name` pair, the port or variable an access names, the
// instance a path step goes into. Names resolve through the inner-symbol
// tables of the module around them, as the verifier resolves them.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Tools/ostrel-lsp-server/Server.h"

#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelDialect.h"
#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/IR/OstrelTypes.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/AsmParser/AsmParserState.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/SourceMgr.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

//===----------------------------------------------------------------------===//
// Positions
//===----------------------------------------------------------------------===//

/// Whether `c` may continue a symbol name written without quotes.
static bool isSymbolNameChar(char c) {
  return llvm::isAlnum(c) || c == '_' || c == '$' || c == '.';
}

/// Whether `name` can be written as `@name` without quotes, the form a
/// renamed symbol is given.
static bool isBareSymbolName(StringRef name) {
  if (name.empty() || !(llvm::isAlpha(name[0]) || name[0] == '_'))
    return false;
  return llvm::all_of(name.drop_front(), isSymbolNameChar);
}

namespace {
/// What a name token in the text stands for.
enum class NameKind {
  /// The `@design` of an `@design::@name` pair, or a design's own name.
  Design,
  /// The `@name` of a pair: any inner symbol of the design.
  InnerRef,
  /// The name an operation defines as its inner symbol.
  Definition,
  /// The port name of `ostrel.get_port`.
  Port,
  /// The variable name of `ostrel.get_var`.
  Variable,
  /// The instance a child step of `ostrel.path` goes into.
  Child,
  /// A token no operation has given a meaning yet.
  Unknown,
};

/// A name token of the text with its meaning.
struct NameRef {
  NameRef(SMRange range, StringRef name, NameKind kind,
          Operation *target = nullptr)
      : range(range), name(name), kind(kind), target(target) {}

  /// From the `@` to the end of the name.
  SMRange range;
  /// The name as written (the text between the quotes of a quoted name).
  StringRef name;
  NameKind kind;
  /// The operation defining the name, or null when it resolves to nothing.
  Operation *target = nullptr;
  /// For hover on an unresolved name, where it was looked up: the unit a
  /// reference names, or else the operation it was looked up in.
  brell::InnerRefAttr scopeRef;
  Operation *scopeOp = nullptr;
  /// Whether this is the name's definition rather than a use.
  bool defines = false;
};

/// A value definition with its uses.
struct ValueRef {
  const AsmParserState::SMDefinition *def;
  /// The results of an operation's result group, or one block argument.
  Operation *op = nullptr;
  unsigned firstResult = 0, numResults = 0;
  BlockArgument arg;
};

/// A range of the text pointing at an entry of one of the tables above.
struct Span {
  const char *start, *end;
  unsigned index;
  bool operator<(const Span &other) const { return start < other.start; }
};

/// The span containing `loc` (its end included, so that a cursor just after
/// a name finds it), or null.
static const Span *findSpan(ArrayRef<Span> spans, const char *loc) {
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
} // namespace

//===----------------------------------------------------------------------===//
// Document
//===----------------------------------------------------------------------===//

namespace vantric::ostrel::lspserver {
class Document {
public:
  Document(MLIRContext &context, const lsp::URIForFile &uri, StringRef contents,
           int64_t version, const ServerOptions &options,
           std::vector<lsp::Diagnostic> &diagnostics);

  MLIRContext &context;
  const lsp::URIForFile uri;
  std::string contents;
  int64_t version;

  void getLocationsOf(const lsp::Position &pos,
                      std::vector<lsp::Location> &locations);
  void findReferencesOf(const lsp::Position &pos, bool includeDeclaration,
                        std::vector<lsp::Location> &references);
  std::optional<lsp::Hover> findHover(const lsp::Position &pos);
  void findDocumentSymbols(std::vector<lsp::DocumentSymbol> &symbols);
  lsp::CompletionList getCodeCompletion(const lsp::Position &pos);
  std::optional<RenameTarget> prepareRename(const lsp::Position &pos);
  llvm::Expected<lsp::WorkspaceEdit> rename(const lsp::Position &pos,
                                            StringRef newName);

private:
  /// The buffer location of `pos`, or null outside the text.
  const char *getLoc(const lsp::Position &pos) const;
  /// The position of `loc`, through the line table (the source manager's
  /// own lookup is slower by far for a query with many answers).
  lsp::Position getPosition(SMLoc loc) const {
    size_t offset = loc.getPointer() - bufferStart;
    auto line = llvm::upper_bound(lineStarts, offset) - lineStarts.begin() - 1;
    return lsp::Position(line, offset - lineStarts[line]);
  }
  lsp::Range getRange(SMRange range) const {
    return lsp::Range(getPosition(range.Start), getPosition(range.End));
  }
  lsp::Location getLocation(SMRange range) {
    return lsp::Location(uri, getRange(range));
  }
  void convertDiagnostic(mlir::Diagnostic &diag, lsp::Diagnostic &result);
  /// The range of `loc` in this document, if it points into it.
  std::optional<SMRange> getRangeOf(Location loc);

  void indexNames();
  void indexValues();
  void resolveOwnNames(Operation *op, ArrayRef<unsigned> standalone);

  const NameRef *findName(const lsp::Position &pos);
  /// Where `target` is defined: its defining name, else its operation name.
  std::optional<SMRange> getDefinitionRange(Operation *target);
  std::string describe(Operation *target);
  std::string describeUnresolved(const NameRef &ref);
  std::optional<lsp::DocumentSymbol> buildSymbol(Operation *op);
  /// The namespace references from within `op` resolve in, as the verifier
  /// finds it: the nearest module (or namespace operation) at or above `op`;
  /// the document's module for none.
  const brell::InnerRefNamespace &getNamespace(Operation *op);

  llvm::SourceMgr sourceMgr;
  const char *bufferStart;
  /// Offsets of the start of each line.
  std::vector<size_t> lineStarts;
  AsmParserState asmState;
  OwningOpRef<ModuleOp> module;
  brell::InnerSymbolTableCollection tables;
  /// One namespace per operation that holds designs, built on first use.
  llvm::DenseMap<Operation *, std::unique_ptr<brell::InnerRefNamespace>>
      namespaces;
  /// Operations whose own invariants do not hold.
  llvm::DenseSet<Operation *> invalidOps;

  std::vector<NameRef> names;
  std::vector<Span> nameSpans;
  /// The names resolving to each operation, definitions included.
  llvm::DenseMap<Operation *, SmallVector<unsigned, 4>> namesByTarget;
  /// The defining name of each operation that has one.
  llvm::DenseMap<Operation *, unsigned> definitionOf;

  std::vector<ValueRef> values;
  /// Spans of value definitions and uses (index into `values`) and of
  /// operation names (index into `opNames`).
  std::vector<Span> valueSpans, opNameSpans;
  std::vector<const AsmParserState::OperationDefinition *> opNames;
};
} // namespace vantric::ostrel::lspserver

Document::Document(MLIRContext &context, const lsp::URIForFile &uri,
                   StringRef text, int64_t version,
                   const ServerOptions &options,
                   std::vector<lsp::Diagnostic> &diagnostics)
    : context(context), uri(uri), contents(text.str()), version(version) {
  lineStarts.push_back(0);
  for (size_t i = 0, e = contents.size(); i != e; ++i)
    if (contents[i] == '\n')
      lineStarts.push_back(i + 1);

  sourceMgr.AddNewSourceBuffer(
      llvm::MemoryBuffer::getMemBuffer(contents, uri.file(),
                                       /*RequiresNullTerminator=*/false),
      SMLoc());
  bufferStart =
      sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())->getBufferStart();

  ScopedDiagnosticHandler handler(&context, [&](mlir::Diagnostic &diag) {
    convertDiagnostic(diag, diagnostics.emplace_back());
  });

  // The file is verified as ostrel-opt verifies it: inside a module, which
  // is the namespace designs resolve their inner references in.
  Block parsed;
  ParserConfig config(&context, /*verifyAfterParse=*/false);
  if (failed(parseAsmSourceFile(sourceMgr, &parsed, config, &asmState))) {
    asmState = AsmParserState();
    return;
  }
  module = mlir::detail::constructContainerOpForParserIfNecessary<ModuleOp>(
      &parsed, &context, FileLineColLoc::get(&context, uri.file(), 1, 1));
  if (!module) {
    asmState = AsmParserState();
    return;
  }
  if (succeeded(mlir::verify(*module))) {
    // The design checks read but never change the IR, so the index below
    // sees the document as parsed. They judge every design of the document
    // at once, those in modules the file writes itself included. The IR
    // verified above and is left unchanged.
    if (options.designChecks) {
      PassManager pm(&context);
      pm.addPass(createCheckDesign());
      pm.enableVerifier(false);
      (void)pm.run(*module);
    }
  } else {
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
  indexNames();
  indexValues();
}

const brell::InnerRefNamespace &Document::getNamespace(Operation *op) {
  Operation *namespaceOp = op;
  while (namespaceOp && !brell::InnerRefNamespaceLike::classof(namespaceOp))
    namespaceOp = namespaceOp->getParentOp();
  if (!namespaceOp)
    namespaceOp = module->getOperation();
  std::unique_ptr<brell::InnerRefNamespace> &ns = namespaces[namespaceOp];
  if (!ns)
    ns = std::make_unique<brell::InnerRefNamespace>(namespaceOp, tables);
  return *ns;
}

const char *Document::getLoc(const lsp::Position &pos) const {
  if (pos.line < 0 || pos.character < 0 ||
      static_cast<size_t>(pos.line) >= lineStarts.size())
    return nullptr;
  size_t start = lineStarts[pos.line];
  size_t end = static_cast<size_t>(pos.line) + 1 < lineStarts.size()
                   ? lineStarts[pos.line + 1] - 1
                   : contents.size();
  if (start + pos.character > end)
    return nullptr;
  return bufferStart + start + pos.character;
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

//===----------------------------------------------------------------------===//
// Indexing names
//===----------------------------------------------------------------------===//

namespace {
/// An `@name` token found by the scan.
struct Token {
  SMRange range;
  StringRef name;
  /// Whether it is followed by `::@`, making it the design of a pair.
  bool pairHead = false;
};
} // namespace

/// The `@name` tokens of `text` outside comments and string literals.
static std::vector<Token> scanNameTokens(StringRef text) {
  std::vector<Token> tokens;
  const char *p = text.begin(), *end = text.end();
  auto skipSpace = [&](const char *q) {
    while (q != end && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r'))
      ++q;
    return q;
  };
  while (p != end) {
    char c = *p;
    if (c == '/' && p + 1 != end && p[1] == '/') {
      while (p != end && *p != '\n')
        ++p;
      continue;
    }
    if (c == '"') {
      for (++p; p != end && *p != '"' && *p != '\n'; ++p)
        if (*p == '\\' && p + 1 != end)
          ++p;
      if (p != end)
        ++p;
      continue;
    }
    if (c != '@') {
      ++p;
      continue;
    }
    const char *start = p++;
    Token token;
    if (p != end && *p == '"') {
      const char *nameStart = ++p;
      while (p != end && *p != '"' && *p != '\n')
        p += (*p == '\\' && p + 1 != end) ? 2 : 1;
      token.name = StringRef(nameStart, p - nameStart);
      if (p != end && *p == '"')
        ++p;
    } else {
      const char *nameStart = p;
      while (p != end && isSymbolNameChar(*p))
        ++p;
      if (p == nameStart)
        continue;
      token.name = StringRef(nameStart, p - nameStart);
    }
    token.range =
        SMRange(SMLoc::getFromPointer(start), SMLoc::getFromPointer(p));
    const char *next = skipSpace(p);
    if (next + 1 < end && next[0] == ':' && next[1] == ':') {
      const char *q = skipSpace(next + 2);
      token.pairHead = q != end && *q == '@';
    }
    tokens.push_back(token);
  }
  return tokens;
}

/// The design around `op`, or null.
static DesignOp getEnclosingDesign(Operation *op) {
  // A design without a name (unverified IR) is none to resolve names in.
  auto design = op->getParentOfType<DesignOp>();
  return design && design.getSymNameAttr() ? design : DesignOp();
}

/// `@design::@name` as hover writes it.
static std::string spellRef(brell::InnerRefAttr ref) {
  return ("@" + ref.getRoot().getValue() + "::@" + ref.getName().getValue())
      .str();
}

void Document::indexNames() {
  std::vector<Token> tokens = scanNameTokens(
      sourceMgr.getMemoryBuffer(sourceMgr.getMainFileID())->getBuffer());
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
    const Token &token = tokens[i];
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
      const Token &inner = tokens[++i];
      const brell::InnerRefNamespace &ns = getNamespace(
          stack.empty() ? module->getOperation() : stack.back()->op);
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

  // Group by operation; the indices keep text order within each.
  llvm::sort(standalone);
  SmallVector<unsigned, 8> group;
  for (size_t i = 0, e = standalone.size(); i != e;) {
    Operation *op = standalone[i].first;
    group.clear();
    for (; i != e && standalone[i].first == op; ++i)
      group.push_back(standalone[i].second);
    resolveOwnNames(op, group);
  }

  // Names no operation gave a meaning to (a symbol of another dialect,
  // say) are not inner references: drop them.
  llvm::erase_if(
      names, [](const NameRef &ref) { return ref.kind == NameKind::Unknown; });
  nameSpans.reserve(names.size());
  for (unsigned i = 0, e = names.size(); i != e; ++i) {
    NameRef &ref = names[i];
    nameSpans.push_back(
        {ref.range.Start.getPointer(), ref.range.End.getPointer(), i});
    if (!ref.target)
      continue;
    namesByTarget[ref.target].push_back(i);
    if (ref.defines)
      definitionOf.try_emplace(ref.target, i);
  }
}

/// Gives meaning to the tokens of `op` that are not part of a pair.
void Document::resolveOwnNames(Operation *op, ArrayRef<unsigned> standalone) {
  if (invalidOps.contains(op))
    return;
  auto setRef = [&](unsigned index, NameKind kind, Operation *target,
                    bool defines = false) -> NameRef & {
    NameRef &ref = names[index];
    ref.kind = kind;
    ref.target = target;
    ref.defines = defines;
    return ref;
  };
  // A name an access looks up in the scope its operand's type names.
  auto resolveAccess = [&](NameKind kind, Value scope, StringRef name,
                           Operation *found) {
    for (unsigned index : standalone)
      if (names[index].name == name) {
        NameRef &ref = setRef(index, kind, found);
        if (auto type = dyn_cast<ScopeRefType>(scope.getType()))
          ref.scopeRef = type.getScopeRef();
        ref.scopeOp = op;
        return;
      }
  };

  if (auto design = dyn_cast<DesignOp>(op)) {
    for (unsigned index : standalone)
      if (names[index].name == design.getSymName()) {
        setRef(index, NameKind::Design, op, /*defines=*/true);
        return;
      }
    return;
  }
  if (StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(op)) {
    for (unsigned index : standalone)
      if (names[index].name == sym.getValue()) {
        setRef(index, NameKind::Definition, op, /*defines=*/true);
        break;
      }
  }
  if (auto getPort = dyn_cast<GetPortOp>(op)) {
    resolveAccess(NameKind::Port, getPort.getScope(), getPort.getPortSymbol(),
                  getPort.getPort(getNamespace(op)));
    return;
  }
  if (auto getVar = dyn_cast<GetVarOp>(op)) {
    resolveAccess(NameKind::Variable, getVar.getScope(), getVar.getVarName(),
                  getVar.getVar(getNamespace(op)));
    return;
  }
  auto path = dyn_cast<PathOp>(op);
  if (!path)
    return;
  // Each child step names an instance in the scope the steps before it
  // reached; the first starts from the unit the path stands in.
  Operation *scope = op->getParentOfType<ScopeOpInterface>();
  const brell::InnerRefNamespace &ns = getNamespace(op);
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
      } else if (DesignOp design = getEnclosingDesign(op)) {
        // After an opaque step the unit is unknown; inner names are unique
        // in a design, so an instance of this name anywhere in it is the
        // one meant.
        instance = ns.lookupOp(brell::InnerRefAttr::get(
            design.getSymNameAttr(), step.getChild().getAttr()));
        if (!isa_and_nonnull<InstanceOp, ContainerInstanceOp>(instance))
          instance = nullptr;
      }
      NameRef &ref = setRef(*next++, NameKind::Child, instance);
      ref.scopeRef = scopeRef;
      ref.scopeOp = scopeRef ? nullptr : scope;
    }
    scope = reached ? ns.lookupOp(reached) : nullptr;
    scopeRef = reached;
  }
}

void Document::indexValues() {
  auto addDef = [&](const AsmParserState::SMDefinition &def, ValueRef ref) {
    unsigned index = values.size();
    ref.def = &def;
    values.push_back(ref);
    valueSpans.push_back(
        {def.loc.Start.getPointer(), def.loc.End.getPointer(), index});
    for (const SMRange &use : def.uses)
      valueSpans.push_back(
          {use.Start.getPointer(), use.End.getPointer(), index});
  };
  for (const AsmParserState::OperationDefinition &op : asmState.getOpDefs()) {
    opNameSpans.push_back({op.loc.Start.getPointer(), op.loc.End.getPointer(),
                           static_cast<unsigned>(opNames.size())});
    opNames.push_back(&op);
    for (size_t i = 0, e = op.resultGroups.size(); i != e; ++i) {
      unsigned first = op.resultGroups[i].startIndex;
      unsigned last = i + 1 != e ? op.resultGroups[i + 1].startIndex
                                 : op.op->getNumResults();
      ValueRef ref{nullptr, op.op, first, last - first, {}};
      addDef(op.resultGroups[i].definition, ref);
    }
  }
  for (const AsmParserState::BlockDefinition &block : asmState.getBlockDefs())
    for (auto [i, arg] : llvm::enumerate(block.arguments))
      if (i < block.block->getNumArguments())
        addDef(arg,
               ValueRef{nullptr, nullptr, 0, 0, block.block->getArgument(i)});
  llvm::sort(valueSpans);
  llvm::sort(opNameSpans);
}

//===----------------------------------------------------------------------===//
// Queries
//===----------------------------------------------------------------------===//

const NameRef *Document::findName(const lsp::Position &pos) {
  const char *loc = getLoc(pos);
  if (!loc)
    return nullptr;
  const Span *span = findSpan(nameSpans, loc);
  return span ? &names[span->index] : nullptr;
}

std::optional<SMRange> Document::getDefinitionRange(Operation *target) {
  auto it = definitionOf.find(target);
  if (it != definitionOf.end())
    return names[it->second].range;
  if (const AsmParserState::OperationDefinition *def =
          asmState.getOpDef(target))
    return def->loc;
  return std::nullopt;
}

void Document::getLocationsOf(const lsp::Position &pos,
                              std::vector<lsp::Location> &locations) {
  if (const NameRef *ref = findName(pos)) {
    if (ref->target)
      if (std::optional<SMRange> range = getDefinitionRange(ref->target))
        locations.push_back(getLocation(*range));
    return;
  }
  const char *loc = getLoc(pos);
  if (!loc)
    return;
  if (const Span *span = findSpan(valueSpans, loc))
    locations.push_back(getLocation(values[span->index].def->loc));
}

void Document::findReferencesOf(const lsp::Position &pos,
                                bool includeDeclaration,
                                std::vector<lsp::Location> &references) {
  if (const NameRef *ref = findName(pos)) {
    if (!ref->target)
      return;
    auto def = definitionOf.find(ref->target);
    for (unsigned index : namesByTarget.lookup(ref->target))
      if (includeDeclaration || def == definitionOf.end() ||
          def->second != index)
        references.push_back(getLocation(names[index].range));
    return;
  }
  const char *loc = getLoc(pos);
  if (!loc)
    return;
  if (const Span *span = findSpan(valueSpans, loc)) {
    const AsmParserState::SMDefinition *def = values[span->index].def;
    if (includeDeclaration)
      references.push_back(getLocation(def->loc));
    for (const SMRange &use : def->uses)
      references.push_back(getLocation(use));
  }
}

/// The display name of `op` when it has one, as hover shows it after the
/// inner name.
static std::string displayName(Operation *op) {
  auto name = op->getAttrOfType<StringAttr>("name");
  if (!name)
    return "";
  std::string text;
  llvm::raw_string_ostream os(text);
  os << ", display name \"";
  llvm::printEscapedString(name.getValue(), os);
  os << "\"";
  return text;
}

/// The type of the data a port or wire carries.
static Type getDataType(PortOpInterface port) {
  Type type = port.getPortType();
  if (auto ref = dyn_cast<PortRefType>(type))
    return ref.getPortType();
  return type;
}

/// What kind of declaration `op` is, as hover and the outline call it, or
/// empty for an operation of none of these kinds.
static StringRef getKindName(Operation *op) {
  return llvm::TypeSwitch<Operation *, StringRef>(op)
      .Case([](DesignOp) { return "design"; })
      .Case([](ClassOp) { return "class"; })
      .Case([](ContainerOp) { return "container"; })
      .Case([](InputPortOp) { return "input port"; })
      .Case([](OutputPortOp) { return "output port"; })
      .Case([](InputWireOp) { return "input wire"; })
      .Case([](OutputWireOp) { return "output wire"; })
      .Case([](VarOp) { return "variable"; })
      .Case([](InstanceOp) { return "instance"; })
      .Case([](ContainerInstanceOp) { return "container instance"; })
      .Case([](DataflowMethodOp) { return "dataflow method"; })
      .Case([](MethodOp) { return "method"; })
      .Default([](Operation *) { return ""; });
}

/// `op` without its regions, as hover shows an operation.
static std::string printOp(Operation *op) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, OpPrintingFlags().skipRegions().useLocalScope());
  return text;
}

std::string Document::describe(Operation *target) {
  std::string text;
  llvm::raw_string_ostream os(text);
  auto typeText = [](Type type) {
    std::string s;
    llvm::raw_string_ostream ts(s);
    ts << type;
    return s;
  };
  auto portsOf = [&](Operation *unit) {
    auto scope = dyn_cast<ScopeOpInterface>(unit);
    if (!scope || !scope.getBodyBlock())
      return;
    std::string list;
    for (PortOpInterface port : getPorts(scope)) {
      Operation *child = port;
      if (invalidOps.contains(child))
        continue;
      StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(child);
      list += ("\n- " + Twine(isa<InputPortOp>(child) ? "input" : "output") +
               " `@" + (sym ? sym.getValue() : "") + "` : `" +
               typeText(getDataType(port)) + "`")
                  .str();
    }
    os << "\n\nPorts:" << (list.empty() ? " none" : list);
  };
  StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(target);
  auto header = [&](StringRef kind) {
    os << "**" << kind << "** `@" << (sym ? sym.getValue() : "") << "`"
       << displayName(target);
  };
  if (invalidOps.contains(target)) {
    header(target->getName().getStringRef());
    os << " (does not verify)";
    return text;
  }

  if (auto design = dyn_cast<DesignOp>(target)) {
    unsigned classes = 0, containers = 0;
    for (Operation &op : design.getBody().front()) {
      classes += isa<ClassOp>(op);
      containers += isa<ContainerOp>(op);
    }
    os << "**design** `@" << design.getSymName() << "`\n\nClasses: " << classes
       << ", containers: " << containers << " (outside classes)";
    return text;
  }
  if (isa<ClassOp>(target)) {
    header(getKindName(target));
    portsOf(target);
    return text;
  }
  if (auto container = dyn_cast<ContainerOp>(target)) {
    header(container.getIsTopLevel() ? "top-level container"
                                     : getKindName(target));
    portsOf(target);
    return text;
  }
  if (isa<InputPortOp, OutputPortOp, InputWireOp, OutputWireOp>(target)) {
    bool input = isa<InputPortOp, InputWireOp>(target);
    header(getKindName(target));
    os << "\n\nDirection: `" << (input ? "in" : "out") << "`, type: `"
       << typeText(getDataType(cast<PortOpInterface>(target))) << "`";
    return text;
  }
  if (auto var = dyn_cast<VarOp>(target)) {
    header(getKindName(target));
    os << "\n\nType: `" << typeText(var.getType()) << "`";
    return text;
  }
  if (isa<InstanceOp, ContainerInstanceOp>(target)) {
    header(getKindName(target));
    auto ref = target->getAttrOfType<brell::InnerRefAttr>("targetName");
    if (!ref)
      return text;
    os << " of `" << spellRef(ref) << "`";
    if (Operation *unit = getNamespace(target).lookupOp(ref))
      portsOf(unit);
    else
      os << " (unresolved)";
    return text;
  }
  if (auto method = dyn_cast<MethodLikeOpInterface>(target)) {
    header(getKindName(target));
    os << "\n\n```mlir\n";
    FunctionType type = method.getFunctionType();
    auto argNames = target->getAttrOfType<ArrayAttr>("argNames");
    os << "@" << (sym ? sym.getValue() : "") << "(";
    if (type) {
      for (auto [i, input] : llvm::enumerate(type.getInputs())) {
        if (i)
          os << ", ";
        StringAttr argName = argNames && i < argNames.size()
                                 ? dyn_cast<StringAttr>(argNames[i])
                                 : StringAttr();
        if (argName)
          os << "%" << argName.getValue() << ": ";
        os << input;
      }
      os << ") -> ";
      if (type.getNumResults() == 1)
        os << type.getResult(0);
      else {
        os << "(";
        llvm::interleaveComma(type.getResults(), os);
        os << ")";
      }
    } else {
      os << ")";
    }
    os << "\n```";
    return text;
  }
  header(target->getName().getStringRef());
  return text;
}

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
  if (const Span *span = findSpan(nameSpans, loc)) {
    const NameRef &ref = names[span->index];
    lsp::Hover hover(getRange(ref.range));
    hover.contents.value =
        ref.target ? describe(ref.target) : describeUnresolved(ref);
    return hover;
  }
  if (const Span *span = findSpan(valueSpans, loc)) {
    const ValueRef &value = values[span->index];
    lsp::Hover hover(getRange(SMRange(SMLoc::getFromPointer(span->start),
                                      SMLoc::getFromPointer(span->end))));
    llvm::raw_string_ostream os(hover.contents.value);
    if (value.arg) {
      os << "**block argument** " << value.arg.getArgNumber() << " : `"
         << value.arg.getType() << "`";
    } else {
      os << "**" << (value.numResults == 1 ? "result" : "results") << "** ";
      if (value.numResults == 1)
        os << value.firstResult;
      else
        os << value.firstResult << "-"
           << value.firstResult + value.numResults - 1;
      os << " of `" << value.op->getName() << "` : `";
      llvm::interleaveComma(TypeRange(value.op->getResultTypes())
                                .slice(value.firstResult, value.numResults),
                            os);
      os << "`";
    }
    return hover;
  }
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

std::optional<lsp::DocumentSymbol> Document::buildSymbol(Operation *op) {
  const AsmParserState::OperationDefinition *def = asmState.getOpDef(op);
  if (!def || invalidOps.contains(op))
    return std::nullopt;
  // The detail is the kind, the display name if any, then the type.
  lsp::SymbolKind kind;
  std::string type;
  llvm::raw_string_ostream typeOs(type);
  if (isa<DesignOp>(op)) {
    kind = lsp::SymbolKind::Module;
  } else if (isa<ClassOp>(op)) {
    kind = lsp::SymbolKind::Class;
  } else if (isa<ContainerOp>(op)) {
    kind = lsp::SymbolKind::Struct;
  } else if (auto port = dyn_cast<PortOpInterface>(op)) {
    kind = isa<InputPortOp, OutputPortOp>(op) ? lsp::SymbolKind::Property
                                              : lsp::SymbolKind::Field;
    typeOs << getDataType(port);
  } else if (auto var = dyn_cast<VarOp>(op)) {
    kind = lsp::SymbolKind::Variable;
    typeOs << var.getType();
  } else if (isa<InstanceOp, ContainerInstanceOp>(op)) {
    kind = lsp::SymbolKind::Object;
    if (auto ref = op->getAttrOfType<brell::InnerRefAttr>("targetName"))
      typeOs << spellRef(ref);
  } else if (auto method = dyn_cast<MethodLikeOpInterface>(op)) {
    kind = lsp::SymbolKind::Method;
    if (FunctionType functionType = method.getFunctionType())
      typeOs << functionType;
  } else {
    return std::nullopt;
  }
  std::string detail = getKindName(op).str();
  if (auto display = op->getAttrOfType<StringAttr>("name")) {
    llvm::raw_string_ostream os(detail);
    os << " \"";
    llvm::printEscapedString(display.getValue(), os);
    os << "\"";
  }
  if (!type.empty())
    detail +=
        (isa<InstanceOp, ContainerInstanceOp>(op) ? " of " : " : ") + type;

  StringAttr name = isa<DesignOp>(op)
                        ? cast<DesignOp>(op).getSymNameAttr()
                        : brell::InnerSymbolTable::getInnerSymbol(op);
  SMRange selection = getDefinitionRange(op).value_or(def->loc);
  lsp::DocumentSymbol symbol(name ? name.getValue() : "", kind,
                             getRange(def->scopeLoc), getRange(selection));
  symbol.detail = std::move(detail);
  // Designs and units list what they hold; method bodies are not listed.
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

lsp::CompletionList Document::getCodeCompletion(const lsp::Position &pos) {
  lsp::CompletionList list;
  const char *loc = getLoc(pos);
  if (!loc)
    return list;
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
    MLIRContext *ctx = target->getContext();
    auto name = StringAttr::get(ctx, newName);
    if (auto design = dyn_cast<DesignOp>(target)) {
      if (getNamespace(design).lookupTable(name) ||
          SymbolTable::lookupSymbolIn(design->getParentOp(), name))
        return fail("'@" + newName + "' is already defined in this file");
    } else if (DesignOp design = getEnclosingDesign(target)) {
      const brell::InnerSymbolTable &table = tables.getInnerSymbolTable(design);
      if (table.lookup(name) || table.isAmbiguous(name))
        return fail("'@" + newName + "' is already defined in design '@" +
                    design.getSymName() + "'");
    }
  }

  lsp::WorkspaceEdit edit;
  std::vector<lsp::TextEdit> &edits = edit.changes[uri.uri().str()];
  for (unsigned index : namesByTarget.lookup(target))
    edits.push_back({getRange(names[index].range), ("@" + newName).str()});
  return edit;
}

//===----------------------------------------------------------------------===//
// Server
//===----------------------------------------------------------------------===//

struct Server::Impl {
  Impl(const DialectRegistry &registry, ServerOptions options)
      : context(registry, MLIRContext::Threading::DISABLED), options(options) {
    context.loadAllAvailableDialects();
    // Notes point at the text; the operation printed again adds nothing.
    context.printOpOnDiagnostic(false);
  }

  Document *lookup(const lsp::URIForFile &uri) {
    auto it = documents.find(uri.file());
    return it == documents.end() ? nullptr : it->second.get();
  }

  MLIRContext context;
  ServerOptions options;
  llvm::StringMap<std::unique_ptr<Document>> documents;
};

Server::Server(const DialectRegistry &registry, ServerOptions options)
    : impl(std::make_unique<Impl>(registry, options)) {}
Server::~Server() = default;

void Server::addOrUpdateDocument(const lsp::URIForFile &uri, StringRef contents,
                                 int64_t version,
                                 std::vector<lsp::Diagnostic> &diagnostics) {
  // The old document goes first: its IR lives in the same context.
  impl->documents.erase(uri.file());
  impl->documents[uri.file()] = std::make_unique<Document>(
      impl->context, uri, contents, version, impl->options, diagnostics);
}

LogicalResult
Server::updateDocument(const lsp::URIForFile &uri,
                       ArrayRef<lsp::TextDocumentContentChangeEvent> changes,
                       int64_t version,
                       std::vector<lsp::Diagnostic> &diagnostics) {
  Document *doc = impl->lookup(uri);
  if (!doc)
    return failure();
  std::string contents = doc->contents;
  if (failed(lsp::TextDocumentContentChangeEvent::applyTo(changes, contents)))
    return failure();
  addOrUpdateDocument(uri, contents, version, diagnostics);
  return success();
}

std::optional<int64_t> Server::removeDocument(const lsp::URIForFile &uri) {
  auto it = impl->documents.find(uri.file());
  if (it == impl->documents.end())
    return std::nullopt;
  int64_t version = it->second->version;
  impl->documents.erase(it);
  return version;
}

void Server::getLocationsOf(const lsp::URIForFile &uri,
                            const lsp::Position &pos,
                            std::vector<lsp::Location> &locations) {
  if (Document *doc = impl->lookup(uri))
    doc->getLocationsOf(pos, locations);
}

void Server::findReferencesOf(const lsp::URIForFile &uri,
                              const lsp::Position &pos, bool includeDeclaration,
                              std::vector<lsp::Location> &references) {
  if (Document *doc = impl->lookup(uri))
    doc->findReferencesOf(pos, includeDeclaration, references);
}

std::optional<lsp::Hover> Server::findHover(const lsp::URIForFile &uri,
                                            const lsp::Position &pos) {
  if (Document *doc = impl->lookup(uri))
    return doc->findHover(pos);
  return std::nullopt;
}

void Server::findDocumentSymbols(const lsp::URIForFile &uri,
                                 std::vector<lsp::DocumentSymbol> &symbols) {
  if (Document *doc = impl->lookup(uri))
    doc->findDocumentSymbols(symbols);
}

lsp::CompletionList Server::getCodeCompletion(const lsp::URIForFile &uri,
                                              const lsp::Position &pos) {
  if (Document *doc = impl->lookup(uri))
    return doc->getCodeCompletion(pos);
  return {};
}

std::optional<RenameTarget> Server::prepareRename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos) {
  if (Document *doc = impl->lookup(uri))
    return doc->prepareRename(pos);
  return std::nullopt;
}

llvm::Expected<lsp::WorkspaceEdit> Server::rename(const lsp::URIForFile &uri,
                                                  const lsp::Position &pos,
                                                  StringRef newName) {
  if (Document *doc = impl->lookup(uri))
    return doc->rename(pos, newName);
  return llvm::make_error<lsp::LSPError>(
      ("no open document '" + uri.uri() + "'").str(),
      lsp::ErrorCode::InvalidParams);
}
