//===- InnerSymbolTable.h - Inner symbol tables and namespaces --*- C++ -*-===//
//
// An inner-symbol table is an operation (with the InnerSymbolTable trait)
// whose nested operations define inner symbols; the table maps each name to
// its defining operation. An inner-reference namespace holds tables and
// resolves `<@table::@name>` references: it finds the table by its symbol
// name and the operation inside it by the inner name.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_INNERSYMBOLTABLE_H
#define BRELL_INNERSYMBOLTABLE_H

#include "brell/BrellAttributes.h"
#include "mlir/IR/OpDefinition.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vantric::brell {

class InnerSymbolOpInterface;

/// The inner symbols defined inside one table operation, with the operation
/// defining each. A name defined more than once maps to no operation, so a
/// lookup never picks one of two definitions.
class InnerSymbolTable {
public:
  /// Builds the table of `op` without reporting anything. When `users` is
  /// given, the same walk collects the inner-reference users inside `op` as
  /// `buildAndVerify` does.
  explicit InnerSymbolTable(
      mlir::Operation *op,
      llvm::SmallVectorImpl<mlir::Operation *> *users = nullptr);

  /// Builds the table of `op`, reporting each name defined twice (with a
  /// note at its first definition). Fails if any was. When `users` is given,
  /// the same walk collects every InnerRefUserOpInterface operation inside
  /// `op` (nested tables included), in pre-order, so that they can be
  /// verified without walking the table again.
  static mlir::FailureOr<InnerSymbolTable>
  buildAndVerify(mlir::Operation *op,
                 llvm::SmallVectorImpl<mlir::Operation *> *users = nullptr);

  /// Builds the table of `op` as `buildAndVerify` does, reporting each name
  /// defined twice, and keeps it either way: such a name resolves to no
  /// operation. `redefined` tells whether any name was.
  static InnerSymbolTable build(mlir::Operation *op,
                                llvm::SmallVectorImpl<mlir::Operation *> *users,
                                bool *redefined);

  /// A table built by `buildAll`, with the users its walk collected and
  /// whether it defines a name twice.
  struct Built;

  /// Builds the tables of `tableOps` as `build` builds each, with their
  /// users, and reports every name defined twice, table by table in walk
  /// order as `build` does. With the context's threads on, the walks of all
  /// tables are split into chunks of sibling operations that run in
  /// parallel, and a large table is filled shard by shard, each shard by one
  /// task, before any lookup reads it.
  static std::vector<Built>
  buildAll(llvm::ArrayRef<mlir::Operation *> tableOps);

  /// The operation defining `name`, or null.
  mlir::Operation *lookup(mlir::StringAttr name) const {
    if (LLVM_LIKELY(shards.empty()))
      return symbols.lookup(name);
    return shards[getShard(name)].lookup(name);
  }

  /// Whether `name` is defined more than once inside the table (so that
  /// `lookup` finds no operation for it).
  bool isAmbiguous(mlir::StringAttr name) const {
    return ambiguous.contains(name);
  }

  /// The table operation this table was built from.
  mlir::Operation *getOperation() const { return tableOp; }

  /// The name of the inner symbol `op` defines on field 0, or null.
  static mlir::StringAttr getInnerSymbol(mlir::Operation *op);

  /// Calls `callback` for every inner symbol defined inside `tableOp`, in
  /// walk order, without entering nested tables. Stops at the first failure.
  static mlir::LogicalResult
  walkSymbols(mlir::Operation *tableOp,
              llvm::function_ref<mlir::LogicalResult(mlir::StringAttr,
                                                     mlir::Operation *)>
                  callback);

private:
  InnerSymbolTable(mlir::Operation *op, bool) : tableOp(op) {}

  /// Shards of a table built in parallel; a name's shard comes from bits of
  /// its address that the shard's own hashing does not use.
  static constexpr unsigned kShardBits = 5;
  static unsigned getShard(mlir::StringAttr name) {
    uint64_t bits = reinterpret_cast<uintptr_t>(name.getAsOpaquePointer());
    return (bits * 0x9E3779B97F4A7C15ull) >> (64 - kShardBits);
  }
  friend struct TableBuilder;

  mlir::Operation *tableOp;
  /// The names, in `symbols` or, for a table built in shards, in the shard
  /// of each name.
  llvm::DenseMap<mlir::StringAttr, mlir::Operation *> symbols;
  std::vector<llvm::DenseMap<mlir::StringAttr, mlir::Operation *>> shards;
  llvm::DenseSet<mlir::StringAttr> ambiguous;
};

struct InnerSymbolTable::Built {
  InnerSymbolTable table;
  /// The inner-reference users inside the table, the table itself last, in
  /// walk order.
  llvm::SmallVector<mlir::Operation *> users;
  bool redefined = false;
};

/// Lazily built tables, one per table operation.
class InnerSymbolTableCollection {
public:
  /// The table of `tableOp`, built on first request.
  const InnerSymbolTable &getInnerSymbolTable(mlir::Operation *tableOp);

  /// Adds an already built table and returns it.
  const InnerSymbolTable &insert(InnerSymbolTable table);

  /// The table of `tableOp` if it has been built, or null.
  const InnerSymbolTable *lookupBuilt(mlir::Operation *tableOp) const;

private:
  llvm::DenseMap<mlir::Operation *, std::unique_ptr<InnerSymbolTable>> tables;
};

/// Resolves inner references against the tables of one namespace operation.
/// Lookups may run on several threads at once: the primary table is read
/// without a lock, and the tables and table names filled in on first use
/// are guarded by a mutex.
class InnerRefNamespace {
public:
  /// `primaryTable`, when given, is a table inside the namespace that is
  /// looked up most often (the one being verified); it is found by name
  /// without building the map of all tables.
  InnerRefNamespace(mlir::Operation *namespaceOp,
                    InnerSymbolTableCollection &tables,
                    mlir::Operation *primaryTable = nullptr);

  /// Tag of the constructor over a collection that already holds every
  /// table of the namespace.
  enum AllTablesBuilt { allTablesBuilt };
  /// A namespace whose collection holds every table inside `namespaceOp`
  /// and is not changed while the namespace is used: lookups then read it
  /// without a lock, and the tables are found by name from a map built here.
  InnerRefNamespace(mlir::Operation *namespaceOp,
                    InnerSymbolTableCollection &tables, AllTablesBuilt);

  /// The operation defining the referenced inner symbol, or null when the
  /// table or the name inside it does not exist.
  mlir::Operation *lookupOp(InnerRefAttr ref) const;

  template <typename T> T lookupOp(InnerRefAttr ref) const {
    return llvm::dyn_cast_or_null<T>(lookupOp(ref));
  }

  /// The table operation named `name` directly inside the namespace, or
  /// null; two tables of one name resolve to neither. The primary table
  /// answers for its own name without that check: a second table of that
  /// name is reported by the namespace's own symbol verifier anyway.
  mlir::Operation *lookupTable(mlir::StringAttr name) const;

  /// What lookupInnerSymInBlock answers, at the cost of one table lookup
  /// instead of a walk of the block: the nearest inner-symbol table
  /// enclosing the block narrows the candidates to its one definition of
  /// `name`, and only a name it holds twice leaves them all.
  mlir::Operation *lookupInnerSymIn(mlir::Block *block,
                                    mlir::StringAttr name) const;

  mlir::Operation *getOperation() const { return namespaceOp; }

private:
  /// The table of `tableOp`, built on first request.
  const InnerSymbolTable &getTable(mlir::Operation *tableOp) const;
  /// Fills `tableOps` from the tables directly inside the namespace.
  void buildTableOps() const;

  mlir::Operation *namespaceOp;
  InnerSymbolTableCollection &tables;
  mlir::Operation *primaryTableOp;
  /// The primary table's symbol name and, when the collection already holds
  /// it, its table: both fixed at construction.
  mlir::StringAttr primaryName;
  const InnerSymbolTable *primaryTable = nullptr;
  /// Whether `tables` holds every table and `tableOps` is built.
  bool complete = false;
  /// Guards `tables` and the two members below.
  mutable std::mutex mutex;
  /// Table operations by symbol name, filled on first use. MLIR's
  /// SymbolTable does not serve here: it keeps one of two symbols of one
  /// name (a namespace's tables are looked up before its symbol verifier
  /// rejects a duplicate), maps symbols that are no tables, and needs the
  /// SymbolTable trait, which a namespace op need not have.
  mutable llvm::DenseMap<mlir::StringAttr, mlir::Operation *> tableOps;
  mutable bool tableOpsBuilt = false;
};

/// The first operation directly in `block` (null: none), in block order,
/// whose field-0 inner symbol is `name`; null if none. Operations nested
/// deeper are not searched. This is the rule for finding a child by inner
/// name; InnerRefNamespace::lookupInnerSymIn answers it through a table.
mlir::Operation *lookupInnerSymInBlock(mlir::Block *block,
                                       llvm::StringRef name);

/// Operations that may hold inner-symbol tables: the host's builtin modules
/// and any operation with the InnerRefNamespace trait.
struct InnerRefNamespaceLike {
  static bool classof(mlir::Operation *op);
};

/// The inner-reference check of a table standing in the host's builtin
/// module, for the table's symbol-use verification (which the module runs,
/// as a symbol table, after its children have verified, on one thread). The
/// module's first table checks every inner-reference user the module holds
/// outside nested namespaces, the users outside every table included,
/// against tables built once each; the others succeed. Every bad reference
/// is reported. Tables in any other namespace succeed: the namespace's
/// trait verifies them.
mlir::LogicalResult verifyModuleInnerRefs(mlir::Operation *tableOp);

/// The verifier of InnerSymbolOpInterface.
mlir::LogicalResult verifyInnerSymOp(InnerSymbolOpInterface op);

/// Checks the per-port inner symbols of an operation that has a port list.
/// No operation of these dialects has one, so this succeeds for all others.
mlir::LogicalResult verifyPortInnerSymsIfPortList(mlir::Operation *op);

/// `<@table::@name>` for the field-0 symbol of `op`, where the table is the
/// nearest enclosing InnerSymbolTable operation; null without one, or when
/// either name is missing or empty. This is the reference an instance, a call
/// or a scope reference type uses to name `op`.
InnerRefAttr getInnerRefTo(mlir::Operation *op);

namespace detail {
/// The former spelling of `brell::getInnerRefTo`.
[[deprecated("use vantric::brell::getInnerRefTo")]] inline InnerRefAttr
getInnerRefTo(mlir::Operation *op) {
  return brell::getInnerRefTo(op);
}

/// The region verifier of the InnerSymbolTable trait.
mlir::LogicalResult verifyInnerSymbolTableTrait(mlir::Operation *op);

/// The verifier of InnerRefUserOpInterface: verifies the inner references
/// of a user that stands outside every inner-symbol table, in a module that
/// holds no table, against that module. Users inside a table, in a module
/// with tables (verifyModuleInnerRefs) or inside a namespace with the
/// InnerRefNamespace trait are verified there instead.
mlir::LogicalResult verifyInnerRefUserOutsideTables(mlir::Operation *op);

/// The region verifier of the InnerRefNamespace trait.
mlir::LogicalResult verifyInnerRefNamespaceTrait(mlir::Operation *op);
} // namespace detail

namespace OpTrait {
/// Marks an operation whose nested operations define inner symbols. After
/// the operation's contents are verified, it checks its parent and rejects
/// duplicate names. The inner references of its users are verified by the
/// parent: a namespace with the InnerRefNamespace trait by that trait, the
/// host's module through the table's symbol-use check
/// (verifyModuleInnerRefs).
template <typename ConcreteType>
class InnerSymbolTable
    : public mlir::OpTrait::TraitBase<ConcreteType, InnerSymbolTable> {
public:
  static mlir::LogicalResult verifyRegionTrait(mlir::Operation *op) {
    return detail::verifyInnerSymbolTableTrait(op);
  }
};

/// Marks an operation holding inner-symbol tables that verifies every
/// inner-reference user inside them.
template <typename ConcreteType>
class InnerRefNamespace
    : public mlir::OpTrait::TraitBase<ConcreteType, InnerRefNamespace> {
public:
  static mlir::LogicalResult verifyRegionTrait(mlir::Operation *op) {
    return detail::verifyInnerRefNamespaceTrait(op);
  }
};
} // namespace OpTrait

} // namespace vantric::brell

#endif // BRELL_INNERSYMBOLTABLE_H
