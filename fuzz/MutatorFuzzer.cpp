//===- MutatorFuzzer.cpp - Structure-aware fuzz target --------------------===//
//
// Mutates IR as IR rather than as bytes, so that the inputs get past the
// parser and reach the verifiers and the canonicalisation patterns: it
// changes value types, attributes and properties, symbol names, operand
// lists, operation names and block arguments, and inserts, erases, clones and
// moves operations. Types, attributes and names are drawn from the input
// itself and from a fixed set of the dialect's own forms. The mutated IR is
// printed in the generic form, which can express IR that does not verify.
// Every input is then checked like the text target's and, when valid, run
// through the passes (see FuzzCommon.h) and through the lowering of
// behaviour: each of its three passes alone and the export's pipeline.
//
// Operations and attribute names are found through the context's registered
// operations, so new operations of the dialect are mutated as they come.
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"

#include "ostrel/Tools/RoundTrip/RoundTrip.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/AttrTypeSubElements.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Pass/PassManager.h"

#include "llvm/ADT/SetVector.h"
#include "llvm/Support/raw_ostream.h"

#include <cstring>
#include <random>

using namespace mlir;

// Turns libFuzzer's input bytes into a module, edits that module in place and prints it back over
// the buffer. The mutation hook parses without verifying into a fresh context, hands the module
// and the seed to an `IRMutator`, and lets it make up to three edits. Before an edit the mutator
// rescans the module, because an earlier edit may have erased operations or blocks it still points
// to; the edit then draws types, attributes and names from the pools that scan fills. When parsing
// fails, nothing changes or the text does not fit, libFuzzer's byte mutation works on the
// untouched buffer instead. Cross-over copies an operation from one parsed input into another.
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

/// Types every mutation may draw on besides those of the input.
const char *const kTypes[] = {
    "i1",
    "i32",
    "i64",
    "index",
    "none",
    "f32",
    "memref<4xi32>",
    "memref<i1>",
    "tuple<>",
    "() -> ()",
    "(i32) -> i32",
    "!quon.clock",
    "!tamb.value<i32>",
    "!ostrel.scoperef",
    "!ostrel.portref<in i32>",
    "!ostrel.portref<out i1>",
    "!ostrel.portref<in !ostrel.scoperef>",
};

/// Attributes every mutation may draw on besides those of the input.
const char *const kAttributes[] = {
    "unit",
    "0 : i64",
    "1 : i64",
    "-1 : i64",
    "4 : i32",
    "9223372036854775807 : i64",
    "true",
    "\"\"",
    "\"x\"",
    "[]",
    "[{}]",
    "[1, 2]",
    "{}",
    "{a = 1 : i64}",
    "@x",
    "@a::@b",
    "i32",
    "() -> ()",
    "(i32, i1) -> i32",
    "#brell.inner_sym<@x>",
    "#brell.inner_sym<[]>",
    "#brell.inner_sym<[<@a, 0, public>, <@b, 1, private>]>",
    "#brell.inner_ref<@top::@x>",
    "#ostrel.step<parent : !ostrel.scoperef>",
    "[#ostrel.step<parent : !ostrel.scoperef>]",
};

/// Applies random structural mutations to one module.
class IRMutator {
public:
  // Entries of the fixed lists that do not parse are dropped. Parsing a dialect's type loads that
  // dialect, and the context lists only the operations of loaded dialects, so reading the
  // operation names after the parsing finds those of `ostrel` even when the module used none.
  IRMutator(ModuleOp module, unsigned seed)
      : module(module), context(module.getContext()), rng(seed) {
    for (const char *text : kTypes)
      if (Type type = parseType(text, context))
        fixedTypes.push_back(type);
    for (const char *text : kAttributes)
      if (Attribute attr = parseAttribute(text, context))
        fixedAttributes.push_back(attr);
    for (RegisteredOperationName name : context->getRegisteredOperations())
      if (name.getDialectNamespace() == "ostrel")
        opNames.push_back(name);
  }

  /// Applies one mutation chosen at random; false if it found nothing to
  /// change.
  bool mutateOnce();

  /// Copies a self-contained operation of `other` into this module.
  bool spliceFrom(ModuleOp other);

private:
  // A uniform index from 0 to n - 1, so `below(4)` gives 0 to 3. `n` must be at least 1: for 0 the
  // upper bound wraps round to the largest `size_t`.
  size_t below(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
  }
  bool oneIn(size_t n) { return below(n) == 0; }
  // Returns a copy of a random element. The range must not be empty, so callers test the pools
  // that depend on the input before they pick from them.
  template <typename Range> auto pick(const Range &items) {
    return *std::next(std::begin(items), below(std::size(items)));
  }

  void collect();
  void addType(Type type);
  void addAttribute(Attribute attr);
  Type randomType();
  Type synthesizeType();
  Attribute randomAttribute();
  Attribute synthesizeAttribute();
  Attribute similarAttribute(Attribute attr);
  StringAttr randomName();
  std::string text(Type type);
  SmallVector<Value> visibleValues(Block *block);
  Block *randomBlock(Operation *excluded = nullptr);
  Operation *randomOp();
  bool setInherent(Operation *op, StringAttr name);

  bool changeValueType();
  bool changeAttribute();
  bool addAttributeToOp();
  bool renameSymbol();
  bool changeOperands();
  bool changeOpName();
  bool changeBlockArguments();
  bool insertOp();
  bool eraseOp();
  bool cloneOp();
  bool moveOp();

  ModuleOp module;
  MLIRContext *context;
  // The single source of randomness, so the same input and seed lead to the same choices. An added
  // or removed draw shifts the ones after it.
  std::minstd_rand rng;
  SmallVector<Type> fixedTypes;
  SmallVector<Attribute> fixedAttributes;
  SmallVector<RegisteredOperationName> opNames;

  // Refreshed before every mutation by `collect`.
  SmallVector<Operation *> ops;
  SmallVector<Block *> blocks;
  // Unlike `ops` and `blocks`, these three are added to and not cleared by `collect`, so a type or
  // attribute that one mutation removed can still be drawn by the next. They keep insertion order,
  // which makes a pick by index repeatable.
  llvm::SetVector<Type> types;
  llvm::SetVector<Attribute> attributes;
  llvm::SetVector<StringAttr> names;
};

} // namespace

//===----------------------------------------------------------------------===//
// Pools
//===----------------------------------------------------------------------===//

static constexpr size_t kPoolLimit = 512;

// A type already in the pool ends the recursion between this method and `addAttribute`. The limit
// is tested on entry only: the walk inserts nested types directly, so one large type can carry the
// pool somewhat past it.
void IRMutator::addType(Type type) {
  if (!type || types.size() >= kPoolLimit || !types.insert(type))
    return;
  type.walk([&](Type sub) { types.insert(sub); },
            [&](Attribute sub) { addAttribute(sub); });
}

void IRMutator::addAttribute(Attribute attr) {
  if (!attr || attributes.size() >= kPoolLimit || !attributes.insert(attr))
    return;
  // Short strings double as names for symbols and attributes. The walk below also reaches strings
  // inside arrays and symbol references. Empty strings stay out because `randomName` also supplies
  // attribute names, which need some text.
  if (auto str = dyn_cast<StringAttr>(attr))
    if (!str.getValue().empty() && str.size() < 40)
      names.insert(str);
  attr.walk([&](Attribute sub) { addAttribute(sub); },
            [&](Type sub) { addType(sub); });
}

void IRMutator::collect() {
  ops.clear();
  blocks.clear();
  module.walk([&](Operation *op) {
    // MLIR's `cf.switch` verifier reads its case values without checking
    // their kind, and ends the process on one of another kind: an MLIR
    // limit, so it is left as it is.
    if (op != module.getOperation() &&
        op->getName().getStringRef() != "cf.switch")
      ops.push_back(op);
    for (Type type : op->getResultTypes())
      addType(type);
    for (Region &region : op->getRegions())
      for (Block &block : region) {
        blocks.push_back(&block);
        for (BlockArgument arg : block.getArguments())
          addType(arg.getType());
      }
    for (NamedAttribute attr : op->getAttrDictionary())
      addAttribute(attr.getValue());
  });
}

std::string IRMutator::text(Type type) {
  std::string result;
  llvm::raw_string_ostream os(result);
  os << type;
  return result;
}

// One draw in four, or any draw while no name is known, gives one of `n0` to `n7`. With only eight
// of them, separate draws often coincide, which yields duplicate and matching names.
StringAttr IRMutator::randomName() {
  if (names.empty() || oneIn(4))
    return StringAttr::get(context, "n" + std::to_string(below(8)));
  return pick(names);
}

// Builds the type as text and parses it. A combination that the parser refuses, such as
// `memref<2xnone>`, gives null and falls back to a fixed type. This method and `randomType` call
// each other: the five forms ask for one nested type on average and `randomType` comes back here
// at most one time in four, so the nesting soon ends.
Type IRMutator::synthesizeType() {
  std::string name = randomName().str();
  std::string design = randomName().str();
  std::string source;
  switch (below(5)) {
  case 0:
    source = "!ostrel.portref<" + std::string(oneIn(2) ? "in " : "out ") +
             text(randomType()) + ">";
    break;
  case 1:
    source = "!ostrel.scoperef<@" + design + "::@" + name + ">";
    break;
  case 2:
    source = "memref<2x" + text(randomType()) + ">";
    break;
  case 3:
    source = "!tamb.value<" + text(randomType()) + ">";
    break;
  default:
    source = "(" + text(randomType()) + ") -> " + text(randomType());
    break;
  }
  Type type = parseType(source, context);
  return type ? type : pick(fixedTypes);
}

// Half of the draws come from the input's types, a quarter from the fixed list and a quarter are
// synthesized. Once the pool holds 64 types, the synthesized quarter goes to the pool as well.
Type IRMutator::randomType() {
  switch (below(4)) {
  case 0:
    return pick(fixedTypes);
  case 1:
    if (types.size() < 64)
      return synthesizeType();
    [[fallthrough]];
  default:
    return types.empty() ? pick(fixedTypes) : pick(types);
  }
}

// Forms with a C++ builder are made directly; the dialect forms go through text and fall back to a
// fixed attribute if they do not parse. Only the array case calls `randomAttribute` again, for at
// most three elements, so nesting stays shallow in practice.
Attribute IRMutator::synthesizeAttribute() {
  std::string name = randomName().str();
  std::string source;
  switch (below(10)) {
  case 0:
    return TypeAttr::get(randomType());
  case 1:
    return StringAttr::get(context, name);
  case 2:
    return FlatSymbolRefAttr::get(context, name);
  case 3: {
    static const int64_t values[] = {0, 1, -1, 2, 4, INT64_MAX, INT64_MIN};
    Type type = oneIn(3) ? Type(IntegerType::get(context, 32))
                         : Type(IntegerType::get(context, 64));
    return IntegerAttr::get(type, pick(values));
  }
  case 4:
    source = "#brell.inner_sym<@" + name + ">";
    break;
  case 5:
    source = "#brell.inner_ref<@" + randomName().str() + "::@" + name + ">";
    break;
  case 6:
    source = "#ostrel.step<" +
             (oneIn(2) ? std::string("parent") : "child, @" + name) + " : " +
             text(randomType()) + ">";
    break;
  case 7: {
    SmallVector<Attribute> elements;
    for (size_t i = 0, e = below(4); i < e; ++i)
      elements.push_back(randomAttribute());
    return ArrayAttr::get(context, elements);
  }
  case 8: {
    SmallVector<Attribute> elements;
    for (size_t i = 0, e = below(3); i < e; ++i)
      elements.push_back(DictionaryAttr::get(context));
    return ArrayAttr::get(context, elements);
  }
  default:
    return UnitAttr::get(context);
  }
  Attribute attr = parseAttribute(source, context);
  return attr ? attr : pick(fixedAttributes);
}

Attribute IRMutator::randomAttribute() {
  switch (below(4)) {
  case 0:
    return pick(fixedAttributes);
  case 1:
    return synthesizeAttribute();
  default:
    return attributes.empty() ? pick(fixedAttributes) : pick(attributes);
  }
}

/// An attribute like `attr`: an array with one element changed, dropped,
/// duplicated or swapped, or another attribute of the same kind.
Attribute IRMutator::similarAttribute(Attribute attr) {
  if (auto array = dyn_cast<ArrayAttr>(attr); array && !array.empty()) {
    SmallVector<Attribute> elements(array.begin(), array.end());
    size_t i = below(elements.size());
    switch (below(4)) {
    case 0:
      elements.erase(elements.begin() + i);
      break;
    case 1:
      // `SmallVector` permits inserting a reference to one of its own elements, so no copy has to
      // be taken before the vector grows.
      elements.insert(elements.begin() + i, elements[i]);
      break;
    case 2:
      std::swap(elements[i], elements[below(elements.size())]);
      break;
    default:
      elements[i] = similarAttribute(elements[i]);
      break;
    }
    return ArrayAttr::get(context, elements);
  }
  // Same kind means the same attribute class, not the same type: for `1 : i64` both `-1 : i64` and
  // `4 : i32` qualify. Empty arrays come here too, as they have no element to change. A quarter of
  // the draws ignore the kind, as do those that find no candidate.
  SmallVector<Attribute> sameKind;
  for (Attribute candidate : attributes)
    if (candidate.getTypeID() == attr.getTypeID() && candidate != attr)
      sameKind.push_back(candidate);
  for (Attribute candidate : fixedAttributes)
    if (candidate.getTypeID() == attr.getTypeID() && candidate != attr)
      sameKind.push_back(candidate);
  if (sameKind.empty() || oneIn(4))
    return randomAttribute();
  return pick(sameKind);
}

// Gathers the values of `block` and of the blocks around it, out to the first operation isolated
// from above. Order within a block is ignored, so values defined after the point of use, and the
// results of the operation being changed, are included; using one may break dominance.
SmallVector<Value> IRMutator::visibleValues(Block *block) {
  SmallVector<Value> values;
  while (block) {
    llvm::append_range(values, block->getArguments());
    for (Operation &op : *block)
      llvm::append_range(values, op.getResults());
    Operation *parent = block->getParentOp();
    if (!parent || parent->hasTrait<OpTrait::IsIsolatedFromAbove>())
      break;
    block = parent->getBlock();
  }
  return values;
}

Block *IRMutator::randomBlock(Operation *excluded) {
  SmallVector<Block *> candidates;
  // An operation counts as its own ancestor, so this drops the blocks directly in `excluded` as
  // well as deeper ones. Moving an operation into its own region would cut it off from the module.
  for (Block *block : blocks)
    if (!excluded || !excluded->isAncestor(block->getParentOp()))
      candidates.push_back(block);
  return candidates.empty() ? nullptr : pick(candidates);
}

Operation *IRMutator::randomOp() { return ops.empty() ? nullptr : pick(ops); }

/// Gives the inherent attribute `name` of `op` a value that the operation
/// accepts (one of the right kind), trying a few at random.
bool IRMutator::setInherent(Operation *op, StringAttr name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    Attribute value = randomAttribute();
    op->setAttr(name, value);
    // An inherent attribute lives in a typed property, which stays null when the value is of the
    // wrong kind. No stored result at all means that the name is not inherent and the value went
    // into the discardable attributes, which accept anything. After eight misses the attribute is
    // left unset.
    std::optional<Attribute> stored = op->getInherentAttr(name);
    if (!stored || *stored)
      return true;
  }
  return false;
}

//===----------------------------------------------------------------------===//
// Mutations
//===----------------------------------------------------------------------===//

bool IRMutator::changeValueType() {
  SmallVector<Value> values;
  for (Operation *op : ops)
    llvm::append_range(values, op->getResults());
  for (Block *block : blocks)
    llvm::append_range(values, block->getArguments());
  if (values.empty())
    return false;
  // A `Value` is a handle, so setting the type on the picked copy changes the value in the IR. Its
  // definition and users are not adjusted, which is how type mismatches reach the verifiers.
  pick(values).setType(randomType());
  return true;
}

bool IRMutator::changeAttribute() {
  SmallVector<Operation *> candidates;
  for (Operation *op : ops)
    if (!op->getAttrDictionary().empty())
      candidates.push_back(op);
  if (candidates.empty())
    return false;
  Operation *op = pick(candidates);
  NamedAttribute attr = pick(op->getAttrDictionary().getValue());
  // One time in five the attribute is removed, one in five it gets an unrelated value, and three
  // in five a similar one, which has a better chance of getting past the check of its kind.
  switch (below(5)) {
  case 0:
    op->removeAttr(attr.getName());
    return true;
  case 1:
    op->setAttr(attr.getName(), randomAttribute());
    return true;
  default:
    op->setAttr(attr.getName(), similarAttribute(attr.getValue()));
    return true;
  }
}

bool IRMutator::addAttributeToOp() {
  Operation *op = randomOp();
  if (!op)
    return false;
  std::optional<RegisteredOperationName> info = op->getRegisteredInfo();
  // Registered operations that declare attributes get one of those three times in four. Otherwise
  // an arbitrary name is used, which mostly lands among the discardable attributes.
  if (info && !info->getAttributeNames().empty() && !oneIn(4))
    return setInherent(op, pick(info->getAttributeNames()));
  op->setAttr(randomName(), randomAttribute());
  return true;
}

bool IRMutator::renameSymbol() {
  if (names.empty())
    return false;
  StringAttr from = pick(names);
  StringAttr to = randomName();
  if (from == to)
    return false;
  // Matches by string attribute, so a definition `sym_name = "x"` and a reference `@x` change
  // alike, and so does any other string with the same text. Renaming in one operation only can
  // leave references pointing at a name that is gone.
  AttrTypeReplacer replacer;
  replacer.addReplacement([&](StringAttr attr) -> std::optional<Attribute> {
    if (attr == from)
      return to;
    return std::nullopt;
  });
  // Either every use, which keeps the IR consistent, or one operation's.
  if (oneIn(2) || ops.empty())
    replacer.recursivelyReplaceElementsIn(module, /*replaceAttrs=*/true,
                                          /*replaceLocs=*/false,
                                          /*replaceTypes=*/true);
  else
    replacer.replaceElementsIn(randomOp(), /*replaceAttrs=*/true,
                               /*replaceLocs=*/false, /*replaceTypes=*/true);
  return true;
}

bool IRMutator::changeOperands() {
  Operation *op = randomOp();
  if (!op)
    return false;
  SmallVector<Value> visible = visibleValues(op->getBlock());
  unsigned count = op->getNumOperands();
  // MLIR gives an operation with the `ZeroOperands` trait no operand storage when it is created
  // without operands, and inserting one later would fail. If it has operands already, the storage
  // exists.
  bool canGrow = !op->hasTrait<OpTrait::ZeroOperands>() || count != 0;
  switch (below(4)) {
  case 0:
    if (!count || visible.empty())
      return false;
    op->setOperand(below(count), pick(visible));
    return true;
  case 1: {
    if (count < 2)
      return false;
    unsigned i = below(count), j = below(count);
    Value first = op->getOperand(i);
    op->setOperand(i, op->getOperand(j));
    op->setOperand(j, first);
    return true;
  }
  case 2:
    if (!count)
      return false;
    op->eraseOperand(below(count));
    return true;
  default:
    if (!canGrow || visible.empty())
      return false;
    // Position `count` appends, so with two operands the new one can go to 0, 1 or 2.
    op->insertOperands(below(count + 1), pick(visible));
    return true;
  }
}

bool IRMutator::changeOpName() {
  Operation *op = randomOp();
  if (!op || opNames.empty())
    return false;
  // MLIR cannot rename an operation in place, so a new one is built with the same operands, result
  // types and attributes. Equal result types let its results stand in one for one, and the uses
  // must be redirected before the old operation is erased.
  OperationState state(op->getLoc(), pick(opNames));
  state.addOperands(op->getOperands());
  state.addTypes(op->getResultTypes());
  state.addAttributes(op->getAttrDictionary().getValue());
  // Moves the nested blocks rather than copying them; left in place, they would be destroyed with
  // the old operation.
  for (Region &region : op->getRegions())
    state.addRegion()->takeBody(region);
  OpBuilder builder(op);
  Operation *replacement = builder.create(state);
  op->replaceAllUsesWith(replacement->getResults());
  op->erase();
  return true;
}

bool IRMutator::changeBlockArguments() {
  Block *block = randomBlock();
  if (!block || block->getParentOp() == module.getOperation())
    return false;
  if (block->getNumArguments() && oneIn(2)) {
    unsigned index = below(block->getNumArguments());
    // Erasing an argument still in use would leave its users with a dangling operand.
    if (!block->getArgument(index).use_empty())
      return false;
    block->eraseArgument(index);
    return true;
  }
  block->insertArgument(below(block->getNumArguments() + 1), randomType(),
                        block->getParentOp()->getLoc());
  return true;
}

bool IRMutator::insertOp() {
  Block *block = randomBlock();
  if (!block || opNames.empty())
    return false;
  RegisteredOperationName name = pick(opNames);
  OperationState state(block->getParentOp()->getLoc(), name);
  SmallVector<Value> visible = visibleValues(block);
  // Up to two operands, results and regions each. An empty `visible` must give zero operands,
  // since `pick` needs an element.
  for (size_t i = 0, e = visible.empty() ? 0 : below(3); i < e; ++i)
    state.addOperands(pick(visible));
  for (size_t i = 0, e = below(3); i < e; ++i)
    state.addTypes(randomType());
  for (size_t i = 0, e = below(3); i < e; ++i) {
    Region *region = state.addRegion();
    if (!oneIn(3))
      region->emplaceBlock();
  }
  OpBuilder builder(context);
  // The test for an empty block comes first because there is no operation in it to insert before.
  // Inserting at the end can place the operation after a terminator.
  if (block->empty() || oneIn(4))
    builder.setInsertionPointToEnd(block);
  else
    builder.setInsertionPoint(
        &*std::next(block->begin(), below(block->getOperations().size())));
  Operation *op = builder.create(state);
  // Done after creation because `setInherent` learns from the operation itself whether it kept a
  // value. Skipping a quarter of the names leaves some attributes missing.
  for (StringAttr attrName : name.getAttributeNames())
    if (!oneIn(4))
      setInherent(op, attrName);
  return true;
}

/// True if a value defined in a region of `op` is used outside `op`, which
/// erasing `op` would leave dangling.
static bool hasNestedValueUsedOutside(Operation *op) {
  // Uses by `op` itself count as inside. The results of `op` are not examined here; `eraseOp`
  // handles those.
  auto usedOutside = [&](Value value) {
    return llvm::any_of(value.getUsers(),
                        [&](Operation *user) { return !op->isAncestor(user); });
  };
  bool found = false;
  for (Region &region : op->getRegions())
    region.walk([&](Block *block) {
      found |= llvm::any_of(block->getArguments(), usedOutside);
      for (Operation &inner : *block)
        found |= llvm::any_of(inner.getResults(), usedOutside);
    });
  return found;
}

bool IRMutator::eraseOp() {
  Operation *op = randomOp();
  if (!op || hasNestedValueUsedOutside(op))
    return false;
  SmallVector<Value> visible = visibleValues(op->getBlock());
  for (Value result : op->getResults()) {
    if (result.use_empty())
      continue;
    Value substitute;
    // There is no early exit, so the last match wins, and outer blocks come later in `visible`.
    // Results of `op` are barred because they disappear with it.
    for (Value candidate : visible)
      if (candidate.getType() == result.getType() &&
          candidate.getDefiningOp() != op)
        substitute = candidate;
    if (!substitute)
      return false;
    result.replaceAllUsesWith(substitute);
  }
  op->erase();
  return true;
}

bool IRMutator::cloneOp() {
  Operation *op = randomOp();
  if (!op)
    return false;
  OpBuilder builder(context);
  // The copy shares the original's outer operands and keeps its attributes, symbol name included,
  // so cloning a symbol produces a duplicate definition.
  builder.setInsertionPointAfter(op);
  builder.clone(*op);
  return true;
}

bool IRMutator::moveOp() {
  Operation *op = randomOp();
  if (!op)
    return false;
  Block *block = randomBlock(op);
  if (!block)
    return false;
  if (block->empty() || oneIn(3)) {
    op->moveBefore(block, block->end());
    return true;
  }
  Operation *before =
      &*std::next(block->begin(), below(block->getOperations().size()));
  // The chosen block may be the one that already holds `op`, and moving it before itself would
  // change nothing.
  if (before == op)
    return false;
  op->moveBefore(before);
  return true;
}

// `collect` has to run first, since the mutations index into its lists. Of the twelve equally
// likely draws, attribute changes take two and the other ten mutations one each.
bool IRMutator::mutateOnce() {
  collect();
  switch (below(12)) {
  case 0:
    return changeValueType();
  case 1:
  case 2:
    return changeAttribute();
  case 3:
    return addAttributeToOp();
  case 4:
    return renameSymbol();
  case 5:
    return changeOperands();
  case 6:
    return changeOpName();
  case 7:
    return changeBlockArguments();
  case 8:
    return insertOp();
  case 9:
    return eraseOp();
  case 10:
    return cloneOp();
  default:
    return moveOp();
  }
}

/// True if every value that `op` and the operations nested in it use is
/// defined inside `op`, so that a copy of it can stand anywhere.
static bool isSelfContained(Operation *op) {
  // The walk includes `op`, so its own operands are tested too. The test goes through the region
  // that holds the value, which works for block arguments as well as results. An operand defined
  // beside `op` therefore rules it out.
  WalkResult result = op->walk([&](Operation *inner) {
    for (Value operand : inner->getOperands())
      if (!op->isAncestor(operand.getParentRegion()->getParentOp()))
        return WalkResult::interrupt();
    return WalkResult::advance();
  });
  return !result.wasInterrupted();
}

bool IRMutator::spliceFrom(ModuleOp other) {
  // Fills `blocks`, which `randomBlock` reads. `other` must live in the same context, because the
  // clone keeps its types and attributes as they are; `other` itself is not modified.
  collect();
  SmallVector<Operation *> candidates;
  other.walk([&](Operation *op) {
    if (op != other.getOperation() && isSelfContained(op))
      candidates.push_back(op);
  });
  Block *block = randomBlock();
  if (candidates.empty() || !block)
    return false;
  OpBuilder builder(context);
  if (block->empty() || oneIn(3))
    builder.setInsertionPointToEnd(block);
  else
    builder.setInsertionPoint(
        &*std::next(block->begin(), below(block->getOperations().size())));
  builder.clone(*pick(candidates));
  return true;
}

//===----------------------------------------------------------------------===//
// libFuzzer hooks
//===----------------------------------------------------------------------===//

namespace {
/// A quiet context for mutating.
struct MutationContext {
  MutationContext()
      : context(vantric::ostrel::fuzz::getRegistry(),
                MLIRContext::Threading::DISABLED),
        quiet(&context, [](Diagnostic &) { return success(); }) {
    context.allowUnregisteredDialects();
  }
  // Declared before `quiet` so that it is built first and destroyed last: the handler registers
  // with the context and unregisters in its destructor.
  MLIRContext context;
  ScopedDiagnosticHandler quiet;
};
} // namespace

// Returns null for oversized or unparsable input. Skipping verification lets inputs that an
// earlier mutation made invalid be mutated further.
static OwningOpRef<ModuleOp> parseUnverified(const uint8_t *data, size_t size,
                                             MLIRContext *context) {
  if (size > vantric::ostrel::fuzz::kMaxInputSize)
    return {};
  // A copy, for the NUL after the end that the lexer relies on.
  std::string text(reinterpret_cast<const char *>(data), size);
  return vantric::ostrel::roundtrip::parseModule(text, context,
                                                 /*verify=*/false);
}

/// Prints `module` generically into `data` if it fits; returns the size, or
/// 0 if it does not fit.
static size_t writeGeneric(ModuleOp module, uint8_t *data, size_t maxSize) {
  std::string text;
  llvm::raw_string_ostream os(text);
  module->print(os, OpPrintingFlags().printGenericOpForm());
  // Nothing is written before this test, so on a result of 0 the caller's buffer still holds the
  // original input. A printed module has some text, so 0 cannot be mistaken for a real size.
  if (text.size() > maxSize)
    return 0;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

/// Runs the lowering of methods, calls and static blocks on a copy of a
/// valid input: each pass alone and the pipeline the export runs. A pass
/// may refuse the input (a call of a method without a body, a loop, a
/// cycle of calls), but what it leaves must verify, and after the whole
/// pipeline no method, call or static block it can lower may remain.
static void checkLowering(StringRef input) {
  using namespace vantric::ostrel;
  if (input.size() > fuzz::kMaxInputSize)
    return;
  MLIRContext context(fuzz::getRegistry(), MLIRContext::Threading::DISABLED);
  context.allowUnregisteredDialects();
  ScopedDiagnosticHandler quiet(&context,
                                [](Diagnostic &) { return success(); });
  std::string text = input.str();
  OwningOpRef<ModuleOp> module = roundtrip::parseModule(text, &context);
  if (!module)
    return;
  enum Step { Inline, Flatten, ToUnits, Pipeline };
  for (Step step : {Inline, Flatten, ToUnits, Pipeline}) {
    OwningOpRef<ModuleOp> copy(module->clone());
    PassManager pm(&context);
    pm.enableVerifier(false);
    if (step == Inline)
      pm.addPass(createInlineStaticBlocks());
    else if (step == Flatten)
      pm.addPass(createFlattenMethods());
    else if (step == ToUnits)
      pm.addPass(createMethodsToUnits());
    else
      buildBehaviourLoweringPipeline(pm);
    if (failed(pm.run(*copy)))
      continue;
    if (failed(mlir::verify(*copy))) {
      llvm::errs() << "ostrel fuzz: the lowering of behaviour (step " << step
                   << ") left IR that does not verify\n";
      std::abort();
    }
    if (step != Pipeline)
      continue;
    // Only what nothing places may stay: calls the lowering leaves are in
    // blocks of dataflow values, which keep their methods. Outside every
    // design (a static block beside the designs, say) is no hardware, and
    // the lowering leaves it alone.
    bool left = false;
    copy->walk([&](Operation *op) {
      if (!op->getParentOfType<DesignOp>())
        return;
      if (isa<StaticBlockOp, IsolatedStaticBlockOp, InlineStaticBlockBeginOp,
              InlineStaticBlockEndOp, DataflowMethodOp>(op))
        left = true;
      if (auto call = dyn_cast<CallOp>(op))
        left |= !call->getParentOfType<TambBlockOp>() &&
                !call->getParentOfType<MethodOp>();
    });
    if (left) {
      llvm::errs() << "ostrel fuzz: the lowering of behaviour left a call or "
                      "a static block it can lower\n";
      std::abort();
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  StringRef input(reinterpret_cast<const char *>(data), size);
  vantric::ostrel::fuzz::checkInput(input, /*runPasses=*/true);
  checkLowering(input);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size,
                                          size_t maxSize, unsigned seed) {
  // Now and then a byte-level change, for the lexer and the parser.
  if (seed % 16 == 0)
    return LLVMFuzzerMutate(data, size, maxSize);
  MutationContext mc;
  OwningOpRef<ModuleOp> module = parseUnverified(data, size, &mc.context);
  if (!module)
    return LLVMFuzzerMutate(data, size, maxSize);
  IRMutator mutator(*module, seed);
  bool changed = false;
  // Seed 17, for example, is not a multiple of 16 and leaves 2 when divided by 3, so it makes
  // three mutations. `|=` does not short-circuit, so later ones run even after a success.
  for (unsigned i = 0, e = 1 + seed % 3; i < e; ++i)
    changed |= mutator.mutateOnce();
  size_t written = changed ? writeGeneric(*module, data, maxSize) : 0;
  return written ? written : LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t *data1, size_t size1,
                                            const uint8_t *data2, size_t size2,
                                            uint8_t *out, size_t maxOutSize,
                                            unsigned seed) {
  MutationContext mc;
  // Both inputs are parsed into one context, as `spliceFrom` needs. The context is declared first
  // so that it outlives both modules.
  OwningOpRef<ModuleOp> first = parseUnverified(data1, size1, &mc.context);
  OwningOpRef<ModuleOp> second = parseUnverified(data2, size2, &mc.context);
  if (!first || !second)
    return 0;
  IRMutator mutator(*first, seed);
  if (!mutator.spliceFrom(*second))
    return 0;
  return writeGeneric(*first, out, maxOutSize);
}
