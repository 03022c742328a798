//===- BehaviourLowering.cpp - Static blocks, branches, methods -----------===//

#include "BehaviourLowering.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/ControlFlow/IR/ControlFlowOps.h"
#include "mlir/Dialect/SCF/IR/SCF.h"
#include "mlir/IR/Builders.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/STLExtras.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::behaviour;

//===----------------------------------------------------------------------===//
// Static blocks
//===----------------------------------------------------------------------===//

/// Moves the body of `block`, a static block of one block, before it and
/// replaces its arguments by its inputs and its results by what its
/// terminator returns.
static void inlineStaticBlock(Operation *block) {
  Block &body = block->getRegion(0).front();
  for (auto [arg, input] :
       llvm::zip_equal(body.getArguments(), block->getOperands()))
    arg.replaceAllUsesWith(input);
  Operation *terminator = body.getTerminator();
  block->replaceAllUsesWith(terminator->getOperands());
  terminator->erase();
  block->getBlock()->getOperations().splice(Block::iterator(block),
                                            body.getOperations());
  block->erase();
}

void behaviour::inlineStaticBlocks(Operation *root) {
  // Post-order: a block nested in another is inlined into it first.
  SmallVector<Operation *> blocks, markers;
  root->walk([&](Operation *op) {
    if (isa<StaticBlockOp, IsolatedStaticBlockOp>(op))
      blocks.push_back(op);
    else if (isa<InlineStaticBlockBeginOp, InlineStaticBlockEndOp>(op))
      markers.push_back(op);
  });
  for (Operation *marker : markers)
    marker->erase();
  for (Operation *block : blocks)
    inlineStaticBlock(block);
}

//===----------------------------------------------------------------------===//
// Conditions
//===----------------------------------------------------------------------===//

namespace {
/// Builds the i1 conditions of branches; a null value stands for `true`, so
/// the conditions of a method without branches cost nothing.
class Conditions {
public:
  Conditions(OpBuilder &builder, Location loc) : builder(builder), loc(loc) {}

  Value constant(bool value) {
    return arith::ConstantOp::create(builder, loc, builder.getBoolAttr(value));
  }
  Value both(Value a, Value b) {
    if (!a)
      return b;
    if (!b)
      return a;
    return builder.createOrFold<arith::AndIOp>(loc, a, b);
  }
  Value either(Value a, Value b) {
    if (!a || !b)
      return Value();
    return builder.createOrFold<arith::OrIOp>(loc, a, b);
  }
  Value negate(Value a) {
    if (!a)
      return constant(false);
    return builder.createOrFold<arith::XOrIOp>(loc, a, constant(true));
  }
  /// `value` of the first of `choices` whose condition holds; the last is
  /// taken when none does.
  Value select(ArrayRef<std::pair<Value, Value>> choices) {
    Value result = choices.back().second;
    for (auto [condition, value] : llvm::reverse(choices.drop_back()))
      result = condition ? builder.createOrFold<arith::SelectOp>(loc, condition,
                                                                 value, result)
                         : value;
    return result;
  }

private:
  OpBuilder &builder;
  Location loc;
};
} // namespace

//===----------------------------------------------------------------------===//
// scf.if
//===----------------------------------------------------------------------===//

void behaviour::flattenIfs(Operation *root) {
  // Post-order: an `scf.if` in a branch of another goes first, into that
  // branch.
  SmallVector<scf::IfOp> ifs;
  root->walk([&](scf::IfOp op) {
    if (!op->getParentOfType<DataflowMethodOp>())
      ifs.push_back(op);
  });
  for (scf::IfOp op : ifs) {
    OpBuilder builder(op);
    auto hoist = [&](Region &region) -> Operation * {
      if (region.empty())
        return nullptr;
      Block &branch = region.front();
      Operation *yield = branch.getTerminator();
      op->getBlock()->getOperations().splice(
          Block::iterator(op), branch.getOperations(), branch.begin(),
          Block::iterator(yield));
      return yield;
    };
    Operation *thenYield = hoist(op.getThenRegion());
    Operation *elseYield = hoist(op.getElseRegion());
    Conditions conditions(builder, op.getLoc());
    SmallVector<Value> results;
    for (unsigned i = 0, e = op.getNumResults(); i != e; ++i)
      results.push_back(
          conditions.select({{op.getCondition(), thenYield->getOperand(i)},
                             {Value(), elseYield->getOperand(i)}}));
    op->replaceAllUsesWith(results);
    op->erase();
  }
}

//===----------------------------------------------------------------------===//
// Control flow of a method
//===----------------------------------------------------------------------===//

/// Whether `terminator` ends a block of a method with a hardware form.
static bool isHardwareTerminator(Operation *terminator) {
  return isa<cf::BranchOp, cf::CondBranchOp, cf::SwitchOp, ReturnOp>(
      terminator);
}

/// The blocks of `region` reachable from its entry, each after all of its
/// predecessors (in text order when that is such an order), or failure when
/// the reachable blocks hold a cycle.
static FailureOr<SmallVector<Block *>> getTopologicalOrder(Region &region) {
  enum State : char { Unvisited, Open, Done };
  DenseMap<Block *, State> state;
  SmallVector<Block *> postOrder;
  // A depth-first search with an explicit stack: a block and the index of
  // its next successor.
  SmallVector<std::pair<Block *, unsigned>> stack;
  Block *entry = &region.front();
  stack.push_back({entry, 0});
  state[entry] = Open;
  while (!stack.empty()) {
    auto &[block, next] = stack.back();
    if (next < block->getNumSuccessors()) {
      Block *successor = block->getSuccessor(next++);
      State &seen = state[successor];
      if (seen == Open)
        return failure();
      if (seen == Unvisited) {
        seen = Open;
        stack.push_back({successor, 0});
      }
      continue;
    }
    state[block] = Done;
    postOrder.push_back(block);
    stack.pop_back();
  }
  // Text order reads best, when every edge goes down in it.
  SmallVector<Block *> textOrder;
  DenseMap<Block *, unsigned> position;
  for (Block &block : region)
    if (state.lookup(&block) == Done) {
      position[&block] = textOrder.size();
      textOrder.push_back(&block);
    }
  bool forward = llvm::all_of(textOrder, [&](Block *block) {
    return llvm::all_of(block->getSuccessors(), [&](Block *successor) {
      return position.lookup(successor) > position.lookup(block);
    });
  });
  if (forward)
    return textOrder;
  std::reverse(postOrder.begin(), postOrder.end());
  return postOrder;
}

LogicalResult behaviour::checkControlFlow(MethodOp method, bool report) {
  Region &body = method.getBody();
  if (body.empty())
    return success();
  FailureOr<SmallVector<Block *>> order = getTopologicalOrder(body);
  if (failed(order)) {
    if (report)
      method.emitError() << "method @"
                         << method.getInnerSymAttr().getSymName().getValue()
                         << " has a loop in its control flow, which has no "
                            "hardware form";
    return failure();
  }
  for (Block *block : *order) {
    Operation *terminator = block->getTerminator();
    if (isHardwareTerminator(terminator))
      continue;
    if (report)
      terminator->emitError()
          << "operation '" << terminator->getName() << "' has no hardware form";
    return failure();
  }
  return success();
}

namespace {
/// An edge into a block, or into the method's results: the condition under
/// which control takes it and the values it passes.
struct Edge {
  Value condition;
  SmallVector<Value> values;
};

/// Records the operations a builder creates.
struct CreatedOps : public OpBuilder::Listener {
  void notifyOperationInserted(Operation *op, OpBuilder::InsertPoint) override {
    ops.push_back(op);
  }
  SmallVector<Operation *> ops;
};
} // namespace

void behaviour::flattenControlFlow(MethodOp method) {
  Region &body = method.getBody();
  if (body.empty() || body.hasOneBlock())
    return;
  SmallVector<Block *> order = *getTopologicalOrder(body);
  // Blocks control never reaches define nothing the others use: those no
  // edge leads to, and those only edges never taken lead to (a case of a
  // `cf.switch` whose value an earlier case has), found below.
  DenseSet<Block *> reached(order.begin(), order.end());
  auto dropUnreached = [&] {
    for (Block &block : body)
      if (!reached.contains(&block)) {
        block.dropAllDefinedValueUses();
        block.dropAllReferences();
      }
    for (Block &block : llvm::make_early_inc_range(body))
      if (!reached.contains(&block))
        block.erase();
  };
  dropUnreached();

  CreatedOps created;
  OpBuilder builder(method.getContext(), &created);
  Conditions conditions(builder, method.getLoc());
  DenseMap<Block *, SmallVector<Edge>> incoming;
  DenseMap<Block *, Value> reachedIf;
  SmallVector<Edge> returns;
  for (Block *block : order) {
    // The block's condition and arguments, from the edges into it, which
    // all leave blocks placed before it.
    builder.setInsertionPointToStart(block);
    Value condition;
    if (block != order.front()) {
      ArrayRef<Edge> edges = incoming[block];
      if (edges.empty()) {
        reached.erase(block);
        continue;
      }
      condition = edges.front().condition;
      for (const Edge &edge : edges.drop_front())
        condition = conditions.either(condition, edge.condition);
      for (BlockArgument arg : block->getArguments()) {
        SmallVector<std::pair<Value, Value>> choices;
        for (const Edge &edge : edges)
          choices.push_back({edge.condition, edge.values[arg.getArgNumber()]});
        arg.replaceAllUsesWith(conditions.select(choices));
      }
    }

    // The edges out of it, at its end.
    Operation *terminator = block->getTerminator();
    builder.setInsertionPoint(terminator);
    auto addEdge = [&](Block *to, Value edgeCondition, ValueRange values) {
      incoming[to].push_back(
          {conditions.both(condition, edgeCondition), llvm::to_vector(values)});
    };
    if (auto br = dyn_cast<cf::BranchOp>(terminator)) {
      addEdge(br.getDest(), Value(), br.getDestOperands());
    } else if (auto condBr = dyn_cast<cf::CondBranchOp>(terminator)) {
      Value taken = condBr.getCondition();
      addEdge(condBr.getTrueDest(), taken, condBr.getTrueDestOperands());
      addEdge(condBr.getFalseDest(), conditions.negate(taken),
              condBr.getFalseDestOperands());
    } else if (auto switchOp = dyn_cast<cf::SwitchOp>(terminator)) {
      // The first case of a value is the one taken; the default is taken
      // when no case matches.
      Value flag = switchOp.getFlag();
      // Whether some case matches; none does while there is no case.
      Value anyMatch;
      DenseSet<APInt> seen;
      if (std::optional<DenseIntElementsAttr> values =
              switchOp.getCaseValues()) {
        for (auto [index, value] :
             llvm::enumerate(values->getValues<APInt>())) {
          // A case whose value an earlier case has is never taken.
          if (!seen.insert(value).second)
            continue;
          Value constant = arith::ConstantOp::create(
              builder, switchOp.getLoc(),
              builder.getIntegerAttr(flag.getType(), value));
          Value match = builder.createOrFold<arith::CmpIOp>(
              switchOp.getLoc(), arith::CmpIPredicate::eq, flag, constant);
          anyMatch =
              seen.size() == 1 ? match : conditions.either(anyMatch, match);
          addEdge(switchOp.getCaseDestinations()[index], match,
                  switchOp.getCaseOperands(index));
        }
      }
      addEdge(switchOp.getDefaultDestination(),
              seen.empty() ? Value() : conditions.negate(anyMatch),
              switchOp.getDefaultOperands());
    } else {
      returns.push_back(
          {condition,
           llvm::to_vector(cast<ReturnOp>(terminator).getOperands())});
    }
  }

  // One block: each block's operations after its predecessors', and one
  // return of the values of the return control reaches.
  llvm::erase_if(order, [&](Block *block) { return !reached.contains(block); });
  dropUnreached();
  Block *entry = order.front();
  for (Block *block : order) {
    block->getTerminator()->erase();
    if (block != entry)
      entry->getOperations().splice(entry->end(), block->getOperations());
  }
  for (Block *block : llvm::drop_begin(order))
    block->erase();
  builder.setInsertionPointToEnd(entry);
  SmallVector<Value> results;
  for (unsigned i = 0, e = method.getFunctionType().getNumResults(); i != e;
       ++i) {
    SmallVector<std::pair<Value, Value>> choices;
    for (const Edge &edge : returns)
      choices.push_back({edge.condition, edge.values[i]});
    results.push_back(conditions.select(choices));
  }
  ReturnOp::create(builder, method.getLoc(), results);

  // A condition is built for every edge, but only those that pick a value
  // are used: the last edge into a block, or to a return, is the default.
  for (Operation *op : llvm::reverse(created.ops))
    if (op->use_empty() && !isa<ReturnOp>(op))
      op->erase();
}

//===----------------------------------------------------------------------===//
// Calls
//===----------------------------------------------------------------------===//

Operation *behaviour::getCaller(CallOp call) {
  Operation *op = call->getParentOp();
  while (op && !isa<MethodLikeOpInterface, ClassOp, ContainerOp, DesignOp>(op))
    op = op->getParentOp();
  return op;
}

CallSites::CallSites(ModuleOp module) {
  DesignGraphs designs(module);
  for (const std::unique_ptr<InstanceGraph> &graph : designs.getGraphs()) {
    graph->getDesign()->walk<WalkOrder::PreOrder>([&](Operation *op) {
      // A nested design has a graph of its own.
      if (isa<DesignOp>(op) && op != graph->getDesign())
        return WalkResult::skip();
      if (auto call = dyn_cast<CallOp>(op)) {
        calls.push_back(call);
        targets[call] = call.getTarget(graph->getNamespace());
      }
      return WalkResult::advance();
    });
  }
}

SetVector<MethodOp> CallSites::findReachedMethods() const {
  DenseMap<Operation *, SmallVector<CallOp>> byCaller;
  SetVector<MethodOp> reached;
  for (CallOp call : calls) {
    Operation *caller = getCaller(call);
    if (isa_and_nonnull<ClassOp, ContainerOp>(caller)) {
      if (MethodOp target = getTarget(call))
        reached.insert(target);
    } else if (isa_and_nonnull<MethodOp>(caller)) {
      byCaller[caller].push_back(call);
    }
  }
  for (size_t i = 0; i < reached.size(); ++i)
    for (CallOp call : byCaller.lookup(reached[i]))
      if (MethodOp target = getTarget(call))
        reached.insert(target);
  return reached;
}
