//===- InnerSymbolTable.cpp - Inner symbol tables and namespaces ----------===//

#include "brell/InnerSymbolTable.h"
#include "brell/BrellOpInterfaces.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/SymbolTable.h"
#include "mlir/IR/Threading.h"

#include <atomic>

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

/// The one walk of a table's contents: calls `callback` with each name
/// defined inside `tableOp`, in pre-order, without entering nested tables
/// (each owns the symbols inside it); stops at the first failure. When
/// `users` is given, the same walk appends every inner-reference user inside
/// `tableOp` to it, those inside nested tables too, and `tableOp` itself
/// last.
static LogicalResult
walkTable(Operation *tableOp,
          function_ref<LogicalResult(StringAttr, Operation *)> callback,
          SmallVectorImpl<Operation *> *users) {
  auto addUser = [&](Operation *op) {
    if (users && isa<InnerRefUserOpInterface>(op))
      users->push_back(op);
  };
  WalkResult result = tableOp->walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (op == tableOp)
      return WalkResult::advance();
    addUser(op);
    if (failed(forEachInnerName(
            op, [&](StringAttr name) { return callback(name, op); })))
      return WalkResult::interrupt();
    if (!isInnerSymbolTable(op))
      return WalkResult::advance();
    // A nested table owns its symbols, but its users are still verified.
    if (users)
      op->walk<WalkOrder::PreOrder>([&](Operation *nested) {
        if (nested != op)
          addUser(nested);
      });
    return WalkResult::skip();
  });
  addUser(tableOp);
  return failure(result.wasInterrupted());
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
        symOp->emitError()
                .append("redefinition of inner symbol named '",
                        name.getValue(), "'")
                .attachNote(it->second->getLoc())
            << "see existing inner symbol definition here";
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

Operation *InnerSymbolTable::lookup(StringAttr name) const {
  return symbols.lookup(name);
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
  // memory would print a form that does not read back.
  for (InnerSymPropertiesAttr prop : sym.getProps())
    if (!prop.getName() || prop.getName().getValue().empty())
      return op->emitOpError("inner symbol cannot have an empty name");
  // A plain symbol, one name on field 0, passes the field checks.
  if (!sym.getPlainSymName() && failed(verifyInnerSymFields(op, sym)))
    return failure();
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

  // One walk of each table builds it and collects its users; users outside
  // every table follow in module order. Nested namespaces verify their own.
  // The users of a table that defines a name twice are not verified: that
  // table has already failed.
  InnerSymbolTableCollection tables;
  SmallVector<Operation *> users;
  bool failed = false;
  for (Region &region : namespaceOp->getRegions())
    for (Block &block : region)
      for (Operation &child : block) {
        if (isInnerSymbolTable(&child)) {
          size_t numUsers = users.size();
          bool redefined = false;
          tables.insert(
              InnerSymbolTable::build(&child, &users, &redefined));
          if (redefined) {
            users.truncate(numUsers);
            failed = true;
          }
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
  InnerSymbolTableCollection tables;
  bool failed = false;
  for (Region &region : op->getRegions())
    for (Block &block : region)
      for (Operation &child : block) {
        if (!isInnerSymbolTable(&child))
          continue;
        FailureOr<InnerSymbolTable> table =
            InnerSymbolTable::buildAndVerify(&child);
        if (mlir::failed(table)) {
          failed = true;
          continue;
        }
        tables.insert(std::move(*table));
      }
  if (failed)
    return failure();
  InnerRefNamespace ns(op, tables);
  SmallVector<Operation *> users;
  op->walk([&](InnerRefUserOpInterface user) { users.push_back(user); });
  return verifyUsers(users, ns);
}
