//===- InnerSymbolTable.cpp - Inner symbol tables and namespaces ----------===//

#include "brell/InnerSymbolTable.h"
#include "brell/BrellOpInterfaces.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/SymbolTable.h"
#include "mlir/IR/Threading.h"
#include "llvm/Support/ThreadPool.h"

#include <array>
#include <atomic>
#include <deque>
#include <tuple>

using namespace mlir;
using namespace vantric::brell;

//===----------------------------------------------------------------------===//
// InnerSymbolTable
//===----------------------------------------------------------------------===//

static bool isInnerSymbolTable(Operation *op) {
  return op->hasTrait<vantric::brell::OpTrait::InnerSymbolTable>();
}

/// The nearest inner-symbol table at or above `op`, or null.
static Operation *getTableAtOrAbove(Operation *op) {
  if (!op || isInnerSymbolTable(op))
    return op;
  return op->getParentWithTrait<vantric::brell::OpTrait::InnerSymbolTable>();
}

/// Calls `callback` with each name `op` defines, stopping at the first
/// failure. A plain symbol gives its name without making its properties.
static LogicalResult
forEachInnerName(Operation *op,
                 function_ref<LogicalResult(StringAttr)> callback) {
  auto symOp = dyn_cast<InnerSymbolOpInterface>(op);
  InnerSymAttr sym = symOp ? symOp.getInnerSymAttr() : InnerSymAttr();
  if (!sym)
    return success();
  if (StringAttr name = sym.getPlainSymName())
    return callback(name);
  for (InnerSymPropertiesAttr prop : sym.getProps())
    if (failed(callback(prop.getName())))
      return failure();
  return success();
}

/// What the walk of a table does with `op`: appends it to `users` (when
/// given) if it is an inner-reference user and calls `callback` with each
/// name it defines; then, with `descend`, does the same for everything
/// inside it in pre-order. A nested table owns the symbols inside it, but its
/// users are still collected. Stops at the first failure.
static LogicalResult
walkTableOp(Operation *op, bool descend,
            function_ref<LogicalResult(StringAttr, Operation *)> callback,
            SmallVectorImpl<Operation *> *users) {
  if (users && isa<InnerRefUserOpInterface>(op))
    users->push_back(op);
  if (failed(forEachInnerName(
          op, [&](StringAttr name) { return callback(name, op); })))
    return failure();
  if (!descend)
    return success();
  if (isInnerSymbolTable(op)) {
    if (users)
      op->walk<WalkOrder::PreOrder>([&](Operation *nested) {
        if (nested != op && isa<InnerRefUserOpInterface>(nested))
          users->push_back(nested);
      });
    return success();
  }
  for (Region &region : op->getRegions())
    for (Block &block : region)
      for (Operation &child : block)
        if (failed(walkTableOp(&child, /*descend=*/true, callback, users)))
          return failure();
  return success();
}

/// The one walk of a table's contents: calls `callback` with each name
/// defined inside `tableOp`, in pre-order, without entering nested tables;
/// stops at the first failure. When `users` is given, the same walk appends
/// every inner-reference user inside `tableOp` to it, those inside nested
/// tables too, and `tableOp` itself last.
static LogicalResult
walkTable(Operation *tableOp,
          function_ref<LogicalResult(StringAttr, Operation *)> callback,
          SmallVectorImpl<Operation *> *users) {
  for (Region &region : tableOp->getRegions())
    for (Block &block : region)
      for (Operation &child : block)
        if (failed(walkTableOp(&child, /*descend=*/true, callback, users)))
          return failure();
  if (users && isa<InnerRefUserOpInterface>(tableOp))
    users->push_back(tableOp);
  return success();
}

LogicalResult InnerSymbolTable::walkSymbols(
    Operation *tableOp,
    function_ref<LogicalResult(StringAttr, Operation *)> callback) {
  return walkTable(tableOp, callback, /*users=*/nullptr);
}

InnerSymbolTable::InnerSymbolTable(Operation *op,
                                   SmallVectorImpl<Operation *> *users)
    : tableOp(op) {
  (void)walkTable(
      op,
      [&](StringAttr name, Operation *symOp) {
        auto [it, inserted] = symbols.try_emplace(name, symOp);
        if (!inserted) {
          it->second = nullptr;
          ambiguous.insert(name);
        }
        return success();
      },
      users);
}

/// Reports `symOp`'s definition of `name`, which `first` defines before it.
static void reportRedefinition(Operation *symOp, Operation *first,
                               StringAttr name) {
  symOp->emitError()
          .append("redefinition of inner symbol named '", name.getValue(), "'")
          .attachNote(first->getLoc())
      << "see existing inner symbol definition here";
}

InnerSymbolTable InnerSymbolTable::build(Operation *op,
                                         SmallVectorImpl<Operation *> *users,
                                         bool *redefined) {
  InnerSymbolTable table(op, /*unchecked=*/true);
  *redefined = false;
  // Every redefinition is reported, so the walk goes on after one. The
  // first definition stays the one the note points at.
  DenseMap<StringAttr, Operation *> first;
  (void)walkTable(
      op,
      [&](StringAttr name, Operation *symOp) {
        auto [it, inserted] = first.try_emplace(name, symOp);
        if (inserted) {
          table.symbols.try_emplace(name, symOp);
          return success();
        }
        reportRedefinition(symOp, it->second, name);
        table.symbols[name] = nullptr;
        table.ambiguous.insert(name);
        *redefined = true;
        return success();
      },
      users);
  return table;
}

FailureOr<InnerSymbolTable>
InnerSymbolTable::buildAndVerify(Operation *op,
                                 SmallVectorImpl<Operation *> *users) {
  bool redefined;
  InnerSymbolTable table = build(op, users, &redefined);
  if (redefined)
    return failure();
  return table;
}

StringAttr InnerSymbolTable::getInnerSymbol(Operation *op) {
  if (auto symOp = dyn_cast<InnerSymbolOpInterface>(op))
    return symOp.getInnerNameAttr();
  if (auto sym = op->getAttrOfType<InnerSymAttr>(
          InnerSymbolOpInterface::getInnerSymbolAttrName()))
    return sym.getSymName();
  return {};
}

//===----------------------------------------------------------------------===//
// Building tables in parallel
//===----------------------------------------------------------------------===//

namespace vantric::brell {
/// InnerSymbolTable::buildAll with the context's threads. Phase one walks
/// chunks of sibling operations, one task each, finding names and users; a
/// table of one chunk is filled by that task. Phase two fills each shard of
/// a larger table from every chunk's names of that shard, in walk order, one
/// task per shard. Every table is complete when buildAll returns; names
/// defined twice are reported afterwards, on the calling thread, in walk
/// order.
struct TableBuilder {
  static constexpr unsigned kNumShards = 1u << InnerSymbolTable::kShardBits;
  /// Operations a chunk starts with (those inside them not counted).
  static constexpr unsigned kOpsPerChunk = 4096;
  /// A table of this many children or more is split between them, each
  /// counted as this many operations: splitting inside them would cost a
  /// serial pass over nearly every operation for nothing.
  static constexpr unsigned kManyChildren = 512;
  static constexpr unsigned kChildWeight = 64;

  /// `count` consecutive siblings from `first`, each walked with everything
  /// inside it (`descend`) or alone.
  struct Segment {
    Operation *first;
    unsigned count;
    bool descend;
  };
  /// A name a chunk found, with its place in the chunk's walk.
  struct Name {
    StringAttr name;
    Operation *op;
    unsigned seq;
  };
  /// Part of one table's walk, and what it found.
  struct Chunk {
    unsigned table;
    /// Whether the table has other chunks: the names then go to `names`,
    /// else straight into the table.
    bool sharded = false;
    unsigned numOps = 0;
    SmallVector<Segment, 4> segments;
    /// The names by shard (sharded chunks only).
    std::array<std::vector<Name>, kNumShards> names;
    SmallVector<Operation *> users;
  };
  /// A definition of `name` by `op` after the one by `first`.
  struct Redefinition {
    unsigned chunk, seq;
    Operation *op, *first;
    StringAttr name;
  };

  explicit TableBuilder(ArrayRef<Operation *> tableOps)
      : tableOps(tableOps), tableChunks(tableOps.size()),
        redefinitions(tableOps.size()) {}

  /// Plans the chunks on the calling thread, handing each batch of them to
  /// the thread pool as soon as it is planned, so that the walks overlap
  /// the planning; then fills the shards in parallel. A walk too short for
  /// a task is done on the calling thread.
  std::vector<InnerSymbolTable::Built> run(MLIRContext *context) {
    // Every slot exists before a task writes one.
    built.reserve(tableOps.size());
    for (Operation *tableOp : tableOps)
      built.push_back({InnerSymbolTable(tableOp, true), {}, false});
    llvm::ThreadPoolTaskGroup tasks(context->getThreadPool());
    for (auto [index, tableOp] : llvm::enumerate(tableOps))
      plan(index, tableOp, tasks);
    if (numBatches == 0) {
      for (Chunk *chunk : ready)
        walkChunk(*chunk);
    } else {
      dispatch(tasks);
      tasks.wait();
    }

    SmallVector<std::pair<unsigned, unsigned>> shardTasks;
    for (unsigned table : llvm::seq<unsigned>(tableOps.size()))
      if (isSharded(table)) {
        built[table].table.shards.resize(kNumShards);
        for (unsigned shard : llvm::seq(kNumShards))
          shardTasks.push_back({table, shard});
      }
    parallelFor(context, 0, shardTasks.size(), [&](size_t task) {
      fillShard(shardTasks[task].first, shardTasks[task].second);
    });
    for (unsigned table : llvm::seq<unsigned>(tableOps.size()))
      finish(table);
    return std::move(built);
  }

private:
  bool isSharded(unsigned table) const { return tableChunks[table].size() > 1; }

  /// Hands the planned chunks to the pool as one task.
  void dispatch(llvm::ThreadPoolTaskGroup &tasks) {
    if (ready.empty())
      return;
    tasks.async([this, batch = std::move(ready)] {
      for (Chunk *chunk : batch)
        walkChunk(*chunk);
    });
    ready.clear();
    readyOps = 0;
    ++numBatches;
  }

  /// Adds a chunk whose table is known to have one chunk or more to the
  /// next batch.
  void release(Chunk *chunk, llvm::ThreadPoolTaskGroup &tasks) {
    ready.push_back(chunk);
    readyOps += chunk->numOps;
    if (readyOps >= kOpsPerChunk)
      dispatch(tasks);
  }

  /// Splits the walk of `tableOp` into chunks. In a table of few children,
  /// the children of the table's children are walked apart from their
  /// parent, so that one large unit is split too; the chunks in order are
  /// the walk in order. The first chunk waits until it is known whether a
  /// second follows.
  void plan(unsigned table, Operation *tableOp,
            llvm::ThreadPoolTaskGroup &tasks) {
    SmallVectorImpl<Chunk *> &own = tableChunks[table];
    Chunk *current = nullptr;
    Operation *last = nullptr;
    auto add = [&](Operation *op, bool descend, unsigned weight = 1) {
      if (!current || current->numOps >= kOpsPerChunk) {
        Chunk *previous = current;
        current = &chunks.emplace_back();
        current->table = table;
        own.push_back(current);
        if (own.size() == 2) {
          // A second chunk: the table's names go to shards.
          redefinitions[table].resize(kNumShards);
          previous->sharded = true;
        }
        if (previous)
          release(previous, tasks);
        current->sharded = own.size() > 1;
        last = nullptr;
      }
      SmallVectorImpl<Segment> &segments = current->segments;
      if (last && last->getNextNode() == op &&
          segments.back().descend == descend)
        ++segments.back().count;
      else
        segments.push_back({op, 1, descend});
      last = op;
      current->numOps += weight;
    };
    size_t numChildren = 0;
    for (Region &region : tableOp->getRegions())
      for (Block &block : region)
        for (auto it = block.begin();
             it != block.end() && numChildren < kManyChildren; ++it)
          ++numChildren;
    bool splitChildren = numChildren < kManyChildren;
    for (Region &region : tableOp->getRegions())
      for (Block &block : region)
        for (Operation &child : block) {
          if (!splitChildren) {
            add(&child, /*descend=*/true, kChildWeight);
            continue;
          }
          if (child.getNumRegions() == 0 || isInnerSymbolTable(&child)) {
            add(&child, /*descend=*/true);
            continue;
          }
          add(&child, /*descend=*/false);
          for (Region &childRegion : child.getRegions())
            for (Block &childBlock : childRegion)
              for (Operation &grandchild : childBlock)
                add(&grandchild, /*descend=*/true);
        }
    if (own.size() == 1)
      redefinitions[table].resize(1);
    if (current)
      release(current, tasks);
  }

  void walkChunk(Chunk &chunk) {
    InnerSymbolTable::Built &result = built[chunk.table];
    bool sharded = chunk.sharded;
    std::vector<Redefinition> &redefined = redefinitions[chunk.table][0];
    unsigned seq = 0;
    auto visit = [&](StringAttr name, Operation *op) {
      if (sharded) {
        chunk.names[InnerSymbolTable::getShard(name)].push_back(
            {name, op, seq++});
        return success();
      }
      auto [it, inserted] = result.table.symbols.try_emplace(name, op);
      if (!inserted)
        redefined.push_back({0, seq, op, it->second, name});
      ++seq;
      return success();
    };
    SmallVectorImpl<Operation *> *users =
        sharded ? &chunk.users : &result.users;
    for (const Segment &segment : chunk.segments) {
      Operation *op = segment.first;
      for (unsigned i = 0; i < segment.count; ++i, op = op->getNextNode())
        (void)walkTableOp(op, segment.descend, visit, users);
    }
  }

  void fillShard(unsigned table, unsigned shard) {
    auto &symbols = built[table].table.shards[shard];
    size_t numNames = 0;
    for (Chunk *chunk : tableChunks[table])
      numNames += chunk->names[shard].size();
    symbols.reserve(numNames);
    std::vector<Redefinition> &redefined = redefinitions[table][shard];
    for (auto [index, chunk] : llvm::enumerate(tableChunks[table]))
      for (const Name &name : chunk->names[shard]) {
        auto [it, inserted] = symbols.try_emplace(name.name, name.op);
        if (!inserted)
          redefined.push_back({static_cast<unsigned>(index), name.seq, name.op,
                               it->second, name.name});
      }
  }

  /// Reports the names `table` defines twice, in walk order, and gathers
  /// its users.
  void finish(unsigned table) {
    InnerSymbolTable::Built &result = built[table];
    std::vector<Redefinition> all;
    for (std::vector<Redefinition> &shard : redefinitions[table])
      llvm::append_range(all, shard);
    llvm::sort(all, [](const Redefinition &a, const Redefinition &b) {
      return std::tie(a.chunk, a.seq) < std::tie(b.chunk, b.seq);
    });
    InnerSymbolTable &symbols = result.table;
    for (const Redefinition &redefinition : all) {
      reportRedefinition(redefinition.op, redefinition.first,
                         redefinition.name);
      symbols.ambiguous.insert(redefinition.name);
    }
    // Only now that every note has its first definition.
    for (const Redefinition &redefinition : all)
      (symbols.shards.empty() ? symbols.symbols
                              : symbols.shards[InnerSymbolTable::getShard(
                                    redefinition.name)])[redefinition.name] =
          nullptr;
    result.redefined = !all.empty();
    if (isSharded(table))
      for (Chunk *chunk : tableChunks[table])
        llvm::append_range(result.users, chunk->users);
    if (isa<InnerRefUserOpInterface>(tableOps[table]))
      result.users.push_back(tableOps[table]);
  }

  ArrayRef<Operation *> tableOps;
  std::vector<InnerSymbolTable::Built> built;
  /// Never moved once made: tasks hold them while more are planned.
  std::deque<Chunk> chunks;
  /// The chunks of each table, in walk order.
  SmallVector<SmallVector<Chunk *, 1>> tableChunks;
  /// Per table, the redefinitions each shard found (one list when the table
  /// is not sharded).
  SmallVector<SmallVector<std::vector<Redefinition>, 1>> redefinitions;
  /// Planned chunks not yet handed to the pool, and the operations they
  /// start with; the batches handed so far.
  SmallVector<Chunk *> ready;
  size_t readyOps = 0;
  unsigned numBatches = 0;
};
} // namespace vantric::brell

std::vector<InnerSymbolTable::Built>
InnerSymbolTable::buildAll(ArrayRef<Operation *> tableOps) {
  if (tableOps.empty())
    return {};
  MLIRContext *context = tableOps.front()->getContext();
  if (context->isMultithreadingEnabled()) {
    return TableBuilder(tableOps).run(context);
  }
  // Reserved: a table's map has no noexcept move, so growing the vector
  // would copy every table built so far.
  std::vector<Built> built;
  built.reserve(tableOps.size());
  for (Operation *tableOp : tableOps) {
    Built &result =
        built.emplace_back(Built{InnerSymbolTable(tableOp, true), {}, false});
    result.table = build(tableOp, &result.users, &result.redefined);
  }
  return built;
}

//===----------------------------------------------------------------------===//
// InnerSymbolTableCollection
//===----------------------------------------------------------------------===//

const InnerSymbolTable &
InnerSymbolTableCollection::getInnerSymbolTable(Operation *tableOp) {
  std::unique_ptr<InnerSymbolTable> &table = tables[tableOp];
  if (!table)
    table = std::make_unique<InnerSymbolTable>(tableOp);
  return *table;
}

const InnerSymbolTable &
InnerSymbolTableCollection::insert(InnerSymbolTable table) {
  Operation *op = table.getOperation();
  std::unique_ptr<InnerSymbolTable> &slot = tables[op];
  slot = std::make_unique<InnerSymbolTable>(std::move(table));
  return *slot;
}

const InnerSymbolTable *
InnerSymbolTableCollection::lookupBuilt(Operation *tableOp) const {
  auto it = tables.find(tableOp);
  return it == tables.end() ? nullptr : it->second.get();
}

//===----------------------------------------------------------------------===//
// InnerRefNamespace
//===----------------------------------------------------------------------===//

InnerRefNamespace::InnerRefNamespace(Operation *namespaceOp,
                                     InnerSymbolTableCollection &tables,
                                     Operation *primaryTable)
    : namespaceOp(namespaceOp), tables(tables), primaryTableOp(primaryTable) {
  if (!primaryTable)
    return;
  primaryName =
      primaryTable->getAttrOfType<StringAttr>(SymbolTable::getSymbolAttrName());
  this->primaryTable = tables.lookupBuilt(primaryTable);
}

InnerRefNamespace::InnerRefNamespace(Operation *namespaceOp,
                                     InnerSymbolTableCollection &tables,
                                     AllTablesBuilt)
    : namespaceOp(namespaceOp), tables(tables), primaryTableOp(nullptr),
      complete(true) {
  buildTableOps();
}

void InnerRefNamespace::buildTableOps() const {
  tableOpsBuilt = true;
  for (Region &region : namespaceOp->getRegions())
    for (Block &block : region)
      for (Operation &op : block) {
        if (!isInnerSymbolTable(&op))
          continue;
        auto symName =
            op.getAttrOfType<StringAttr>(SymbolTable::getSymbolAttrName());
        if (!symName)
          continue;
        // Two tables of one name resolve to neither.
        auto [it, inserted] = tableOps.try_emplace(symName, &op);
        if (!inserted)
          it->second = nullptr;
      }
}

const InnerSymbolTable &InnerRefNamespace::getTable(Operation *tableOp) const {
  if (primaryTable && tableOp == primaryTableOp)
    return *primaryTable;
  // A complete collection is only read: no lock is needed.
  if (complete)
    if (const InnerSymbolTable *table = tables.lookupBuilt(tableOp))
      return *table;
  std::lock_guard<std::mutex> lock(mutex);
  return tables.getInnerSymbolTable(tableOp);
}

Operation *InnerRefNamespace::lookupTable(StringAttr name) const {
  // The table being verified answers without a scan of the whole namespace.
  if (primaryName && primaryName == name)
    return primaryTableOp;
  if (complete)
    return tableOps.lookup(name);
  std::lock_guard<std::mutex> lock(mutex);
  if (!tableOpsBuilt)
    buildTableOps();
  return tableOps.lookup(name);
}

Operation *InnerRefNamespace::lookupOp(InnerRefAttr ref) const {
  if (!ref)
    return nullptr;
  Operation *tableOp = lookupTable(ref.getRoot());
  if (!tableOp)
    return nullptr;
  return getTable(tableOp).lookup(ref.getName());
}

/// The field-0 name `op` defines, or null.
static StringAttr getOwnInnerName(Operation &op) {
  auto symOp = dyn_cast<InnerSymbolOpInterface>(&op);
  return symOp ? symOp.getInnerNameAttr() : StringAttr();
}
/// Whether `op` names itself `name`: the test a lookup among a block's
/// children applies to each candidate.
static bool namesItself(Operation &op, StringRef name) {
  StringAttr innerName = getOwnInnerName(op);
  return innerName && innerName.getValue() == name;
}
static bool namesItself(Operation &op, StringAttr name) {
  StringAttr innerName = getOwnInnerName(op);
  // Equal attributes need no look at the text.
  return innerName &&
         (innerName == name || innerName.getValue() == name.getValue());
}

Operation *vantric::brell::lookupInnerSymInBlock(Block *block, StringRef name) {
  if (!block)
    return nullptr;
  auto it = llvm::find_if(*block,
                          [&](Operation &op) { return namesItself(op, name); });
  return it == block->end() ? nullptr : &*it;
}

Operation *InnerRefNamespace::lookupInnerSymIn(Block *block,
                                               StringAttr name) const {
  if (!block || !name)
    return nullptr;
  // The operations of `block` define their symbols in the nearest table at
  // or above the block's owner. Without one, or for a name that table holds
  // twice, every child is a candidate.
  Operation *tableOp = getTableAtOrAbove(block->getParentOp());
  if (!tableOp)
    return lookupInnerSymInBlock(block, name.getValue());
  const InnerSymbolTable &table = getTable(tableOp);
  // The table's one definition of `name` is the only candidate; a name it
  // holds twice maps to null, so one probe serves the common case.
  if (Operation *op = table.lookup(name))
    return op->getBlock() == block && namesItself(*op, name) ? op : nullptr;
  if (table.isAmbiguous(name))
    return lookupInnerSymInBlock(block, name.getValue());
  return nullptr;
}

bool InnerRefNamespaceLike::classof(Operation *op) {
  if (!op)
    return false;
  if (op->hasTrait<vantric::brell::OpTrait::InnerRefNamespace>())
    return true;
  // A host's module holds designs directly. The parser verifies a file
  // inside a module of its own, so an explicit top-level `module` is nested
  // at that point: every builtin module counts, not only the outermost.
  return isa<ModuleOp>(op);
}

//===----------------------------------------------------------------------===//
// Verification
//===----------------------------------------------------------------------===//

static LogicalResult verifyInnerSymFields(InnerSymbolOpInterface op,
                                          InnerSymAttr sym) {
  ArrayRef<InnerSymPropertiesAttr> props = sym.getProps();
  if (!op.supportsPerFieldSymbols() &&
      (props.size() > 1 || (!props.empty() && props[0].getFieldID() != 0)))
    return op->emitOpError("does not support per-field inner symbols");
  // Field IDs are sorted; a repeated one means two names for one field.
  for (size_t i = 1; i < props.size(); ++i)
    if (props[i].getFieldID() == props[i - 1].getFieldID())
      return op->emitOpError("has more than one inner symbol on field ")
             << props[i].getFieldID();
  return success();
}

LogicalResult vantric::brell::verifyInnerSymOp(InnerSymbolOpInterface op) {
  InnerSymAttr sym = op.getInnerSymAttr();
  if (!sym)
    return success();
  // The parser and the bytecode reader reject an empty name, so one built in
  // memory would print a form that does not read back. A plain symbol, one
  // name on field 0, passes the field checks, and is checked by its name
  // alone: asking for its properties would make an attribute per symbol.
  if (StringAttr name = sym.getPlainSymName()) {
    if (name.getValue().empty())
      return op->emitOpError("inner symbol cannot have an empty name");
  } else {
    for (InnerSymPropertiesAttr prop : sym.getProps())
      if (!prop.getName() || prop.getName().getValue().empty())
        return op->emitOpError("inner symbol cannot have an empty name");
    if (failed(verifyInnerSymFields(op, sym)))
      return failure();
  }
  if (std::optional<size_t> index = op.getTargetResultIndex())
    if (*index >= op->getNumResults())
      return op->emitOpError("inner symbol targets result #")
             << *index << ", but the operation has only " << op->getNumResults()
             << " results";
  return success();
}

LogicalResult vantric::brell::verifyPortInnerSymsIfPortList(Operation *) {
  return success();
}

InnerRefAttr vantric::brell::getInnerRefTo(Operation *op) {
  Operation *tableOp =
      op->getParentWithTrait<vantric::brell::OpTrait::InnerSymbolTable>();
  if (!tableOp)
    return {};
  auto tableName =
      tableOp->getAttrOfType<StringAttr>(SymbolTable::getSymbolAttrName());
  StringAttr innerName = InnerSymbolTable::getInnerSymbol(op);
  // An empty name has no reference (the attribute rejects it).
  if (!tableName || !innerName || tableName.empty() || innerName.empty())
    return {};
  return InnerRefAttr::get(tableName, innerName);
}

/// Users verified together by one task when the users are checked in
/// parallel; fewer users than twice this are checked on the calling thread.
static constexpr size_t kUsersPerTask = 2048;

/// Calls `verifyInnerRefs` on every user; keeps going after a failure so
/// that every bad reference is reported. With threads enabled, large sets of
/// users are checked in parallel chunks; their diagnostics still come out
/// in user order.
static LogicalResult verifyUsers(ArrayRef<Operation *> users,
                                 InnerRefNamespace &ns) {
  auto verifyRange = [&](size_t begin, size_t end) {
    bool failed = false;
    for (Operation *user : users.slice(begin, end - begin))
      if (mlir::failed(cast<InnerRefUserOpInterface>(user).verifyInnerRefs(ns)))
        failed = true;
    return failed;
  };
  MLIRContext *context = ns.getOperation()->getContext();
  if (users.size() < 2 * kUsersPerTask || !context->isMultithreadingEnabled())
    return failure(verifyRange(0, users.size()));
  size_t numTasks = llvm::divideCeil(users.size(), kUsersPerTask);
  std::atomic<bool> anyFailed = false;
  parallelFor(context, 0, numTasks, [&](size_t task) {
    size_t begin = task * kUsersPerTask;
    if (verifyRange(begin, std::min(begin + kUsersPerTask, users.size())))
      anyFailed = true;
  });
  return failure(anyFailed.load());
}

LogicalResult
vantric::brell::detail::verifyInnerSymbolTableTrait(Operation *op) {
  Operation *parent = op->getParentOp();
  if (!parent || !InnerRefNamespaceLike::classof(parent))
    return op->emitError("InnerSymbolTable must have InnerRefNamespace parent");
  if (failed(verifyPortInnerSymsIfPortList(op)))
    return failure();
  // A namespace with the trait verifies all its tables at once.
  if (parent->hasTrait<vantric::brell::OpTrait::InnerRefNamespace>())
    return success();
  // In the host's module the names the table defines and the references
  // its users hold are checked when the module checks its symbol uses
  // (verifyModuleInnerRefs), where every table is held: a table verified on
  // a worker thread, beside siblings that other threads may be changing,
  // never reads them, and a reference into a table that defines a name
  // twice is still reported.
  return success();
}

/// Whether the host's module `namespaceOp` holds an inner-symbol table; its
/// first table then verifies every user the module holds.
static bool holdsTable(Operation *namespaceOp) {
  for (Region &region : namespaceOp->getRegions())
    for (Block &block : region)
      for (Operation &op : block)
        if (isInnerSymbolTable(&op))
          return true;
  return false;
}

LogicalResult
vantric::brell::detail::verifyInnerRefUserOutsideTables(Operation *op) {
  if (op->getParentWithTrait<vantric::brell::OpTrait::InnerSymbolTable>())
    return success();
  Operation *namespaceOp = op->getParentOp();
  while (namespaceOp && !InnerRefNamespaceLike::classof(namespaceOp))
    namespaceOp = namespaceOp->getParentOp();
  if (!namespaceOp ||
      namespaceOp->hasTrait<vantric::brell::OpTrait::InnerRefNamespace>())
    return success();
  // Checked with the module's symbol uses, where every table is held; a
  // module without tables has nothing a sibling could change.
  if (holdsTable(namespaceOp))
    return success();
  InnerSymbolTableCollection tables;
  InnerRefNamespace ns(namespaceOp, tables);
  return cast<InnerRefUserOpInterface>(op).verifyInnerRefs(ns);
}

/// The inner-symbol tables directly inside `namespaceOp`, in order.
static SmallVector<Operation *> getTablesIn(Operation *namespaceOp) {
  SmallVector<Operation *> tableOps;
  for (Region &region : namespaceOp->getRegions())
    for (Block &block : region)
      for (Operation &child : block)
        if (isInnerSymbolTable(&child))
          tableOps.push_back(&child);
  return tableOps;
}

/// Whether an inner-symbol table comes before `tableOp` in its namespace.
static bool hasEarlierTable(Operation *tableOp) {
  for (Operation *op = tableOp->getPrevNode(); op; op = op->getPrevNode())
    if (isInnerSymbolTable(op))
      return true;
  Block *block = tableOp->getBlock();
  for (Region &region : tableOp->getParentOp()->getRegions())
    for (Block &earlier : region) {
      if (&earlier == block)
        return false;
      if (llvm::any_of(earlier,
                       [](Operation &op) { return isInnerSymbolTable(&op); }))
        return true;
    }
  return false;
}

LogicalResult vantric::brell::verifyModuleInnerRefs(Operation *tableOp) {
  Operation *namespaceOp = tableOp->getParentOp();
  if (!namespaceOp || !InnerRefNamespaceLike::classof(namespaceOp) ||
      namespaceOp->hasTrait<vantric::brell::OpTrait::InnerRefNamespace>())
    return success();
  // The first table speaks for the whole module, once.
  if (hasEarlierTable(tableOp))
    return success();

  // The tables are built together, collecting their users in the same
  // walks; users outside every table follow in module order. Nested
  // namespaces verify their own. The users of a table that defines a name
  // twice are not verified: that table has already failed.
  SmallVector<Operation *> tableOps = getTablesIn(namespaceOp);
  std::vector<InnerSymbolTable::Built> built =
      InnerSymbolTable::buildAll(tableOps);
  InnerSymbolTableCollection tables;
  SmallVector<Operation *> users;
  bool failed = false;
  auto nextBuilt = built.begin();
  for (Region &region : namespaceOp->getRegions())
    for (Block &block : region)
      for (Operation &child : block) {
        if (isInnerSymbolTable(&child)) {
          InnerSymbolTable::Built &result = *nextBuilt++;
          if (result.redefined)
            failed = true;
          else
            llvm::append_range(users, result.users);
          tables.insert(std::move(result.table));
          continue;
        }
        child.walk<WalkOrder::PreOrder>([&](Operation *op) {
          if (InnerRefNamespaceLike::classof(op))
            return WalkResult::skip();
          if (isa<InnerRefUserOpInterface>(op))
            users.push_back(op);
          return WalkResult::advance();
        });
      }
  InnerRefNamespace ns(namespaceOp, tables, InnerRefNamespace::allTablesBuilt);
  if (mlir::failed(verifyUsers(users, ns)))
    return failure();
  return failure(failed);
}

LogicalResult
vantric::brell::detail::verifyInnerRefNamespaceTrait(Operation *op) {
  SmallVector<Operation *> tableOps = getTablesIn(op);
  InnerSymbolTableCollection tables;
  bool failed = false;
  for (InnerSymbolTable::Built &result : InnerSymbolTable::buildAll(tableOps)) {
    if (result.redefined)
      failed = true;
    else
      tables.insert(std::move(result.table));
  }
  if (failed)
    return failure();
  InnerRefNamespace ns(op, tables);
  SmallVector<Operation *> users;
  op->walk([&](InnerRefUserOpInterface user) { users.push_back(user); });
  return verifyUsers(users, ns);
}
