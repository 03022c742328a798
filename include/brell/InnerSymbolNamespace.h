//===- InnerSymbolNamespace.h - Fresh inner names for a table ---*- C++ -*-===//
//
// Inner names are unique in the whole inner-symbol table (the design), not
// per unit: every reference is `@design::@name`, so a port `@clk` in one
// class and a port `@clk` in another would collide. A frontend that creates
// many units therefore asks an InnerSymbolNamespace for each new name instead
// of inventing its own uniquing; what a user wrote (`"clk"`) goes into the
// operation's `name` attribute, where it need not be unique.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_INNERSYMBOLNAMESPACE_H
#define BRELL_INNERSYMBOLNAMESPACE_H

#include "mlir/IR/Builders.h"
#include "mlir/IR/Operation.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/StringMap.h"

namespace vantric::brell {

/// Hands out inner names not yet defined in one inner-symbol table.
///
/// The rule, which stays as it is: `newName(base)` returns `base` itself when
/// it is free, and otherwise `base_N` for the smallest N, counting up from 0
/// and from the last N given for that base, whose name is free. So
/// `newName("clk")` gives `clk`, then `clk_0`, `clk_1`, ... An empty base,
/// which no inner symbol may have, is read as `sym`: `newName("")` gives
/// `sym`, then `sym_0`, ... Every name
/// returned counts as taken from then on. Building the namespace walks the
/// table once; each name then costs a constant amortised time (one hash
/// lookup per candidate, and each base's counter only moves forward).
///
/// The namespace only knows the names it was built with and those it handed
/// out: an operation added to the table with a name of its own must be
/// announced with `add`.
class InnerSymbolNamespace {
public:
  /// An empty namespace, for names made before any table exists.
  explicit InnerSymbolNamespace(mlir::MLIRContext *context)
      : context(context) {}

  /// The names defined inside `tableOp` (an operation with the
  /// InnerSymbolTable trait, such as a design), on every field.
  explicit InnerSymbolNamespace(mlir::Operation *tableOp);

  /// A name not defined yet, made from `base` by the rule above (never
  /// empty); it is marked as taken.
  mlir::StringAttr newName(llvm::StringRef base);

  /// Marks `name` as taken; returns false if it was already.
  bool add(mlir::StringAttr name) { return names.insert(name).second; }
  bool add(llvm::StringRef name) {
    return add(mlir::StringAttr::get(context, name));
  }

  /// Whether `name` is taken.
  bool contains(llvm::StringRef name) const {
    return names.contains(mlir::StringAttr::get(context, name));
  }

private:
  mlir::MLIRContext *context;
  llvm::DenseSet<mlir::StringAttr> names;
  /// Per base, the next suffix to try.
  llvm::StringMap<unsigned> nextSuffix;
};

} // namespace vantric::brell

#endif // BRELL_INNERSYMBOLNAMESPACE_H
