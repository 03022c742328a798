//===- Declarations.h - What hover and the outline say of one ---*- C++ -*-===//
//
// The one place that knows, per kind of operation, what the server says of
// a declaration: its kind name, the outline's symbol kind and detail, and
// hover's text. Hover and the outline only lay out what this gives them,
// so a new kind of declaration changes this file alone.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DECLARATIONS_H
#define OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DECLARATIONS_H

#include "brell/BrellAttributes.h"
#include "brell/InnerSymbolTable.h"

#include "mlir/IR/AsmState.h"
#include "mlir/IR/Operation.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/Support/Allocator.h"
#include "llvm/Support/LSP/Protocol.h"
#include "llvm/Support/StringSaver.h"

#include <memory>
#include <optional>
#include <string>

namespace vantric::ostrel::lspserver {

/// What the server says of one declaration.
struct Declaration {
  /// The name the declaration defines: a design's symbol, else the inner
  /// symbol; null for none.
  mlir::StringAttr name;
  /// The display name, when the declaration has one.
  mlir::StringAttr displayName;
  /// The kind as the outline names it ("input port"); empty for an
  /// operation of no kind the server knows.
  llvm::StringRef kind;
  /// The kind as hover's header names it: where it says more than `kind`
  /// ("top-level container"), or the operation's name for an operation of no
  /// known kind or one that does not verify.
  llvm::StringRef hoverKind;
  /// What hover writes after its header.
  std::string hoverDetail;
  /// The outline's symbol kind; none for what the outline does not list.
  std::optional<llvm::lsp::SymbolKind> symbolKind;
  /// What the outline writes after the kind and display name (" : i32",
  /// " of @top::@Adder"); empty for nothing.
  std::string outlineDetail;
};

/// The printed form of each type a document's answers spell, printed once:
/// a wide unit spells the same few types for every port, and printing a
/// type on its own sets up a printer each time.
class TypeSpellings {
public:
  llvm::StringRef get(mlir::Type type);

private:
  std::unique_ptr<mlir::AsmState> state;
  llvm::DenseMap<mlir::Type, llvm::StringRef> spellings;
  llvm::BumpPtrAllocator allocator;
  llvm::StringSaver saver{allocator};
};

/// What a declaration's description may look at beyond the operation.
struct DeclarationContext {
  /// The namespace the declaration's references resolve in.
  const brell::InnerRefNamespace &ns;
  /// Whether `op` holds its own invariants; what does not is only named,
  /// since its accessors may not hold.
  llvm::function_ref<bool(mlir::Operation *)> isVerified;
  TypeSpellings &types;
  /// Whether hover's text is wanted; the outline asks without it.
  bool withHover = true;
};

/// What the server says of `op`.
Declaration describeDeclaration(mlir::Operation *op,
                                const DeclarationContext &context);

/// The outline's detail of a declaration: its kind, its display name if
/// any, then what its description adds (a type, a target); completion
/// shows the same.
std::string formatOutlineDetail(const Declaration &decl);

/// `@design::@name` as hover and the outline write a reference.
std::string spellRef(brell::InnerRefAttr ref);

} // namespace vantric::ostrel::lspserver

#endif // OSTREL_LIB_TOOLS_OSTREL_LSP_SERVER_DECLARATIONS_H
