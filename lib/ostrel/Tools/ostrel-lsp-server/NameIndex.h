//===- NameIndex.h - What each `@name` of a document stands for -*- C++ -*-===//
//
// The name index gives each `@name` token the scanner finds its meaning
// from the innermost operation around it: the inner symbol the operation
// defines, the target of an `@design::@name` pair, the port or variable an
// access names, the instance a path step goes into. Names resolve through
// the inner-symbol tables of the module around them, as the verifier
// resolves them.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMEINDEX_H
#define OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMEINDEX_H

#include "brell/BrellAttributes.h"
#include "brell/InnerSymbolTable.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/AsmParser/AsmParserState.h"
#include "mlir/IR/BuiltinOps.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"

#include <memory>
#include <vector>

namespace vantric::ostrel::lspserver {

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
  NameRef(llvm::SMRange range, llvm::StringRef name, NameKind kind,
          mlir::Operation *target = nullptr)
      : range(range), name(name), kind(kind), target(target) {}

  /// From the `@` to the end of the name.
  llvm::SMRange range;
  /// The name as written (the text between the quotes of a quoted name).
  llvm::StringRef name;
  NameKind kind;
  /// The operation defining the name, or null when it resolves to nothing.
  mlir::Operation *target = nullptr;
  /// For hover on an unresolved name, where it was looked up: the unit a
  /// reference names, or else the operation it was looked up in.
  brell::InnerRefAttr scopeRef;
  mlir::Operation *scopeOp = nullptr;
  /// Whether this is the name's definition rather than a use.
  bool defines = false;
};

/// A range of the text pointing at an entry of one of the document's
/// tables.
struct Span {
  const char *start, *end;
  unsigned index;
  bool operator<(const Span &other) const { return start < other.start; }
};

/// The span of the sorted `spans` containing `loc` (its end included, so
/// that a cursor just after a name finds it), or null.
const Span *findSpan(llvm::ArrayRef<Span> spans, const char *loc);

/// The design around `op`, or null; a design without a name (unverified IR)
/// is none to resolve names in.
DesignOp getEnclosingDesign(mlir::Operation *op);

/// The namespaces the inner references of one document resolve in, each
/// built on first use.
class NamespaceCache {
public:
  /// `root` is the namespace of operations outside every namespace
  /// operation: the document's module.
  void setRoot(mlir::Operation *root) { this->root = root; }

  /// The namespace references from within `op` resolve in, as the verifier
  /// finds it: the nearest module (or namespace operation) at or above `op`.
  const brell::InnerRefNamespace &get(mlir::Operation *op);

  brell::InnerSymbolTableCollection &getTables() { return tables; }

private:
  mlir::Operation *root = nullptr;
  brell::InnerSymbolTableCollection tables;
  llvm::DenseMap<mlir::Operation *, std::unique_ptr<brell::InnerRefNamespace>>
      namespaces;
  /// The namespace operation of each operation asked about that is none
  /// itself.
  llvm::DenseMap<mlir::Operation *, mlir::Operation *> namespaceOf;
};

/// Every inner-reference name of a document with what it resolves to.
class NameIndex {
public:
  /// Indexes the names of `text`, parsed into `module` with positions in
  /// `asmState`; the operations of `invalidOps` give no meaning to theirs.
  void build(llvm::StringRef text, mlir::ModuleOp module,
             const mlir::AsmParserState &asmState, NamespaceCache &namespaces,
             const llvm::DenseSet<mlir::Operation *> &invalidOps);

  /// The name at `loc`, or null.
  const NameRef *lookup(const char *loc) const;

  /// The name defining `target`, or null.
  const NameRef *getDefinition(mlir::Operation *target) const {
    return definitionOf.lookup(target);
  }

  /// The names resolving to `target`, its definition included, in text
  /// order.
  llvm::ArrayRef<const NameRef *> getNamesOf(mlir::Operation *target) const {
    auto it = namesByTarget.find(target);
    return it == namesByTarget.end() ? llvm::ArrayRef<const NameRef *>()
                                     : llvm::ArrayRef(it->second);
  }

private:
  std::vector<NameRef> names;
  std::vector<Span> spans;
  llvm::DenseMap<mlir::Operation *, llvm::SmallVector<const NameRef *, 4>>
      namesByTarget;
  llvm::DenseMap<mlir::Operation *, const NameRef *> definitionOf;
};

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_NAMEINDEX_H
