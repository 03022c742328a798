//===- DecideComparisons.cpp - What constants and ranges decide -----------===//

#include "DecideComparisons.h"

#include "ostrel/Target/ExportVerilog.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/Interfaces/InferIntRangeInterface.h"
#include "llvm/ADT/DenseSet.h"

using namespace mlir;
using namespace vantric::ostrel;
using namespace vantric::ostrel::verilog;

/// Whether `type` is a bit vector the export writes.
static bool isExportedInteger(Type type) {
  auto integer = dyn_cast<IntegerType>(type);
  return integer && integer.isSignless() && integer.getWidth() >= 1 &&
         integer.getWidth() <= kMaxExportWidth;
}

/// Whether the value of `op` is decided here: an `arith` operation of one
/// result whose operands and result are bit vectors the export writes.
static bool isCandidate(Operation *op) {
  if (!isa_and_nonnull<arith::ArithDialect>(op->getDialect()) ||
      op->getNumResults() != 1 || op->getNumRegions() ||
      !isExportedInteger(op->getResult(0).getType()))
    return false;
  return llvm::all_of(op->getOperandTypes(), isExportedInteger);
}

namespace {
/// Decides the candidates in one walk, each after its operands.
class Decider {
public:
  Decider(DenseMap<Value, APInt> &constants, DenseMap<Value, Value> &aliases,
          const DecidedValues &decided)
      : constants(constants), aliases(aliases), decided(decided) {}

  /// Decides `op` and the candidates it depends on.
  void visit(Operation *op);

private:
  void decide(Operation *op);
  /// The range of a resolved value: a point for a constant, what was
  /// inferred for a candidate, every value for anything else.
  ConstantIntRanges getRange(Value value) const;
  /// Records that `value` holds `constant`.
  void setConstant(Value value, const APInt &constant) {
    constants.try_emplace(value, constant);
    ranges.try_emplace(value, ConstantIntRanges::constant(constant));
  }
  /// What the operation's folder reduces `op` to, on resolved operands:
  /// true when it decided or reduced it.
  bool fold(Operation *op, ArrayRef<Value> operands);

  DenseMap<Value, APInt> &constants;
  DenseMap<Value, Value> &aliases;
  const DecidedValues &decided;
  DenseMap<Value, ConstantIntRanges> ranges;
  /// The candidates visited, decided or on the way.
  DenseSet<Operation *> seen;
};
} // namespace

ConstantIntRanges Decider::getRange(Value value) const {
  auto it = ranges.find(value);
  if (it != ranges.end())
    return it->second;
  if (std::optional<APInt> constant = decided.getConstant(value))
    return ConstantIntRanges::constant(*constant);
  return ConstantIntRanges::maxRange(value.getType().getIntOrFloatBitWidth());
}

bool Decider::fold(Operation *op, ArrayRef<Value> operands) {
  // The folder runs on a detached copy of `op` with the resolved operands,
  // so the IR is never changed, not even by a folder that rewrites its
  // operation in place.
  SmallVector<Attribute> attrs;
  for (Value operand : operands) {
    std::optional<APInt> constant = decided.getConstant(operand);
    attrs.push_back(constant ? IntegerAttr::get(operand.getType(), *constant)
                             : Attribute());
  }
  Operation *copy = op->clone();
  copy->setOperands(operands);
  SmallVector<OpFoldResult> results;
  bool done = false;
  if (succeeded(copy->fold(attrs, results)) && results.size() == 1) {
    if (auto attr = dyn_cast_if_present<IntegerAttr>(
            dyn_cast_if_present<Attribute>(results[0]))) {
      setConstant(op->getResult(0), attr.getValue());
      done = true;
    } else if (auto value = dyn_cast_if_present<Value>(results[0])) {
      if (value.getDefiningOp() != copy) {
        aliases[op->getResult(0)] = value;
        ranges.try_emplace(op->getResult(0), getRange(value));
        done = true;
      }
    }
  }
  copy->destroy();
  return done;
}

void Decider::decide(Operation *op) {
  Value result = op->getResult(0);
  if (isa<arith::ConstantOp>(op)) {
    if (std::optional<APInt> constant = decided.getConstant(result))
      ranges.try_emplace(result, ConstantIntRanges::constant(*constant));
    return;
  }
  SmallVector<Value, 3> operands;
  bool foldable = false;
  for (Value operand : op->getOperands()) {
    Value resolved = decided.resolve(operand);
    foldable |= decided.getConstant(resolved).has_value() ||
                llvm::is_contained(operands, resolved);
    operands.push_back(resolved);
  }
  if (foldable && fold(op, operands))
    return;
  auto inferable = dyn_cast<InferIntRangeInterface>(op);
  if (!inferable)
    return;
  SmallVector<ConstantIntRanges, 3> argRanges;
  for (Value operand : operands)
    argRanges.push_back(getRange(operand));
  std::optional<ConstantIntRanges> inferred;
  inferable.inferResultRanges(argRanges,
                              [&](Value value, const ConstantIntRanges &range) {
                                if (value == result)
                                  inferred = range;
                              });
  if (!inferred)
    return;
  if (std::optional<APInt> constant = inferred->getConstantValue()) {
    setConstant(result, *constant);
    return;
  }
  ranges.try_emplace(result, *inferred);
}

void Decider::visit(Operation *root) {
  if (!seen.insert(root).second)
    return;
  // Post-order over the operands without recursion: a chain of operations
  // may be as long as the design. An operand still on the stack closes a
  // loop, which only a register breaks; it counts as unknown.
  SmallVector<std::pair<Operation *, unsigned>> stack;
  stack.push_back({root, 0});
  while (!stack.empty()) {
    auto &[op, next] = stack.back();
    if (next < op->getNumOperands()) {
      Operation *def = op->getOperand(next++).getDefiningOp();
      if (def && isCandidate(def) && seen.insert(def).second)
        stack.push_back({def, 0});
      continue;
    }
    decide(op);
    stack.pop_back();
  }
}

DecidedValues::DecidedValues(Operation *root) {
  Decider decider(constants, aliases, *this);
  root->walk([&](Operation *op) {
    if (isCandidate(op))
      decider.visit(op);
  });
}

Value DecidedValues::resolve(Value value) const {
  if (aliases.empty())
    return value;
  for (auto it = aliases.find(value); it != aliases.end();
       it = aliases.find(value))
    value = it->second;
  return value;
}

std::optional<APInt> DecidedValues::getConstant(Value value) const {
  if (auto constant = value.getDefiningOp<arith::ConstantOp>())
    if (auto attr = dyn_cast<IntegerAttr>(constant.getValue()))
      if (isExportedInteger(attr.getType()))
        return attr.getValue();
  auto it = constants.find(value);
  if (it == constants.end())
    return std::nullopt;
  return it->second;
}
