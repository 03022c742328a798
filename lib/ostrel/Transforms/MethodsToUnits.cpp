//===- MethodsToUnits.cpp - Called methods into containers ----------------===//
//
// A method is a combinational function of its arguments and a call is a
// placement of it, so each reached method becomes one container and each
// reached call one instance of it: the IR stays linear in the calls, as
// the hardware does not.
//
// Everything that can fail is decided before the module changes.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Transforms/Passes.h"

#include "BehaviourLowering.h"
#include "PassOptions.h"

#include "ostrel/Checks/DesignChecks.h"

#include "brell/InnerSymbolNamespace.h"

#include "mlir/Dialect/SCF/IR/SCF.h"
#include "mlir/IR/IRMapping.h"
#include "mlir/Pass/PassManager.h"

#include "llvm/ADT/DenseSet.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_METHODSTOUNITS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using brell::InnerSymAttr;
using brell::InnerSymbolNamespace;

/// Whether `call` matches the signature of `method`.
static bool matchesSignature(CallOp call, MethodOp method) {
  FunctionType type = method.getFunctionType();
  return type && call->getOperandTypes() == TypeRange(type.getInputs()) &&
         call->getResultTypes() == TypeRange(type.getResults());
}

/// Whether `call`, made from `caller`, is a placement once `caller` is
/// flattened: it stands directly in a unit's body, or in a method's body or
/// a branch of an `scf.if` there.
static bool isPlacement(CallOp call, Operation *caller) {
  Operation *parent = call->getParentOp();
  if (isa<ClassOp, ContainerOp>(caller))
    return parent == caller;
  if (!isa<MethodOp>(caller))
    return false;
  for (; parent != caller; parent = parent->getParentOp())
    if (!isa<scf::IfOp>(parent))
      return false;
  return true;
}

/// The inner name of `op`, a method or a unit.
static StringRef innerNameOf(Operation *op) {
  StringAttr name = brell::InnerSymbolTable::getInnerSymbol(op);
  return name ? name.getValue() : StringRef();
}

namespace {
/// The container a method became.
struct MethodUnit {
  StringAttr methodName;
  ContainerOp container;
  SmallVector<InputPortOp> inputs;
  SmallVector<OutputPortOp> outputs;
};

struct MethodsToUnitsPass
    : public OptionCheckedPass<
          MethodsToUnitsPass,
          vantric::ostrel::impl::MethodsToUnitsBase<MethodsToUnitsPass>> {
  using OptionCheckedPass::OptionCheckedPass;

  void runOnOperation() override;

private:
  /// Fresh inner names in the design of `op`.
  InnerSymbolNamespace &getNamespace(Operation *op);
  /// Replaces `method` by its container. With `keep`, the container is made
  /// from a copy and `method` stays; `placements` then names the copies of
  /// the calls in it.
  MethodUnit convertMethod(MethodOp method, bool keep,
                           MutableArrayRef<CallOp> placements);
  /// Replaces `call` by an instance of `unit` and its connections.
  void convertCall(CallOp call, const MethodUnit &unit);
  /// Erases the methods that no call left names and the dataflow methods.
  void eraseUncalledMethods(const behaviour::CallSites &sites,
                            const DenseSet<Operation *> &converted);

  /// Per design, filled while the pass runs; shared only so that the pass
  /// stays copyable.
  DenseMap<Operation *, std::shared_ptr<InnerSymbolNamespace>> namespaces;
};
} // namespace

InnerSymbolNamespace &MethodsToUnitsPass::getNamespace(Operation *op) {
  auto design =
      isa<DesignOp>(op) ? cast<DesignOp>(op) : op->getParentOfType<DesignOp>();
  std::shared_ptr<InnerSymbolNamespace> &ns = namespaces[design];
  if (!ns)
    ns = std::make_shared<InnerSymbolNamespace>(design);
  return *ns;
}

MethodUnit
MethodsToUnitsPass::convertMethod(MethodOp method, bool keep,
                                  MutableArrayRef<CallOp> placements) {
  if (keep) {
    OpBuilder builder(method);
    IRMapping mapping;
    method = cast<MethodOp>(builder.clone(*method, mapping));
    for (CallOp &call : placements)
      call = cast<CallOp>(mapping.lookup(call.getOperation()));
  }
  auto parent = cast<ClassOp>(method->getParentOp());
  InnerSymbolNamespace &ns = getNamespace(parent);
  StringRef methodName = innerNameOf(method);
  StringRef className = innerNameOf(parent);
  std::string displayName =
      ((parent.getName() && !parent.getName()->empty() ? *parent.getName()
                                                       : className) +
       "_" + methodName)
          .str();
  Location loc = method.getLoc();
  OpBuilder builder(method);
  MethodUnit unit;
  unit.methodName = builder.getStringAttr(methodName);
  unit.container = ContainerOp::create(
      builder, loc,
      InnerSymAttr::get(ns.newName((className + "." + methodName).str())),
      /*isTopLevel=*/false, builder.getStringAttr(displayName));
  Block &body = unit.container.getBody().front();
  builder.setInsertionPointToStart(&body);

  FunctionType type = method.getFunctionType();
  ArrayAttr argNames = method.getArgNamesAttr();
  for (auto [index, argType] : llvm::enumerate(type.getInputs())) {
    StringAttr name = argNames && index < argNames.size()
                          ? dyn_cast<StringAttr>(argNames[index])
                          : StringAttr();
    std::string portName = name && !name.empty()
                               ? name.getValue().str()
                               : "arg" + std::to_string(index);
    StringAttr symbol = ns.newName((methodName + "." + portName).str());
    unit.inputs.push_back(InputPortOp::create(builder, loc, symbol.getValue(),
                                              argType,
                                              builder.getStringAttr(portName)));
  }
  unsigned numResults = type.getNumResults();
  for (auto [index, resultType] : llvm::enumerate(type.getResults())) {
    std::string portName =
        numResults == 1 ? "result" : "result" + std::to_string(index);
    StringAttr symbol = ns.newName((methodName + "." + portName).str());
    unit.outputs.push_back(
        OutputPortOp::create(builder, loc, symbol.getValue(), resultType,
                             builder.getStringAttr(portName)));
  }

  // The body reads the arguments from the inputs and writes the returned
  // values to the outputs.
  Block &entry = method.getBody().front();
  for (auto [arg, port] : llvm::zip_equal(entry.getArguments(), unit.inputs))
    arg.replaceAllUsesWith(
        PortReadOp::create(builder, arg.getLoc(), port.getPort()));
  // Inline markers change nothing, and stand only in methods.
  for (Operation &op : llvm::make_early_inc_range(entry))
    if (isa<InlineStaticBlockBeginOp, InlineStaticBlockEndOp>(op))
      op.erase();
  auto ret = cast<ReturnOp>(entry.getTerminator());
  body.getOperations().splice(body.end(), entry.getOperations(), entry.begin(),
                              Block::iterator(ret));
  builder.setInsertionPointToEnd(&body);
  for (auto [value, port] : llvm::zip_equal(ret.getOperands(), unit.outputs))
    PortWriteOp::create(builder, ret.getLoc(), port.getPort(), value);
  method.erase();
  return unit;
}

void MethodsToUnitsPass::convertCall(CallOp call, const MethodUnit &unit) {
  OpBuilder builder(call);
  Location loc = call.getLoc();
  StringAttr name = getNamespace(call).newName(unit.methodName.getValue());
  auto instance = ContainerInstanceOp::create(builder, loc, name.getValue(),
                                              unit.container);
  for (auto [operand, port] : llvm::zip_equal(call.getOperands(), unit.inputs))
    PortWriteOp::create(
        builder, loc, GetPortOp::create(builder, loc, instance, port), operand);
  SmallVector<Value> results;
  for (OutputPortOp port : unit.outputs)
    results.push_back(PortReadOp::create(
        builder, loc, GetPortOp::create(builder, loc, instance, port)));
  call->replaceAllUsesWith(results);
  call.erase();
}

void MethodsToUnitsPass::eraseUncalledMethods(
    const behaviour::CallSites &sites, const DenseSet<Operation *> &converted) {
  // A method is kept when a call left outside every method names it, or a
  // call in a kept method does; dataflow methods, which no call can name,
  // go with what they call.
  DenseMap<Operation *, SmallVector<MethodOp>> calledBy;
  SetVector<MethodOp> kept;
  for (CallOp call : sites.getCalls()) {
    if (converted.contains(call))
      continue;
    MethodOp target = sites.getTarget(call);
    Operation *caller = behaviour::getCaller(call);
    if (!target || isa_and_nonnull<DataflowMethodOp>(caller))
      continue;
    if (isa_and_nonnull<MethodOp>(caller))
      calledBy[caller].push_back(target);
    else
      kept.insert(target);
  }
  for (size_t i = 0; i < kept.size(); ++i)
    for (MethodOp target : calledBy.lookup(kept[i]))
      kept.insert(target);
  SmallVector<Operation *> erased;
  getOperation()->walk([&](Operation *op) {
    if (isa<DataflowMethodOp>(op) ||
        (isa<MethodOp>(op) && !kept.contains(cast<MethodOp>(op))))
      erased.push_back(op);
  });
  for (Operation *op : erased)
    op->erase();
}

void MethodsToUnitsPass::runOnOperation() {
  ModuleOp module = getOperation();
  behaviour::CallSites sites(module);

  // Calls that do not match their methods are reported as the check
  // reports them.
  if (llvm::any_of(sites.getCalls(), [&](CallOp call) {
        MethodOp target = sites.getTarget(call);
        return target && !matchesSignature(call, target);
      })) {
    if (succeeded(runDesignChecks(module, {CheckKind::CallSignatures})))
      module.emitError("a call does not match the method it names");
    return signalPassFailure();
  }

  // The reached calls and methods: the placements in units' bodies, then
  // those in the bodies of the methods they reach.
  // The placements and their methods, and per method the positions of
  // the placements in it.
  SmallVector<CallOp> placements;
  SmallVector<MethodOp> placed;
  DenseMap<Operation *, SmallVector<CallOp>> placementsIn;
  DenseMap<Operation *, std::pair<size_t, size_t>> placementRange;
  SetVector<MethodOp> reached;
  for (CallOp call : sites.getCalls()) {
    Operation *caller = behaviour::getCaller(call);
    if (!caller || !sites.getTarget(call) || !isPlacement(call, caller))
      continue;
    if (isa<MethodOp>(caller)) {
      placementsIn[caller].push_back(call);
      continue;
    }
    placements.push_back(call);
    reached.insert(sites.getTarget(call));
  }
  for (size_t i = 0; i < reached.size(); ++i) {
    size_t begin = placements.size();
    for (CallOp call : placementsIn.lookup(reached[i])) {
      placements.push_back(call);
      reached.insert(sites.getTarget(call));
    }
    placementRange[reached[i]] = {begin, placements.size()};
  }
  for (CallOp call : placements)
    placed.push_back(sites.getTarget(call));

  bool hadError = false;
  for (CallOp call : placements) {
    MethodOp target = sites.getTarget(call);
    if (!target.getBody().empty())
      continue;
    call.emitError() << "call of @" << innerNameOf(target)
                     << ", which has no body";
    hadError = true;
  }
  for (MethodOp method : reached)
    hadError |= failed(behaviour::checkControlFlow(method, /*report=*/true));
  if (hadError)
    return signalPassFailure();

  // A cycle of placements would place a method inside itself; the check
  // names it.
  {
    enum State : char { Unvisited, Open, Done };
    DenseMap<Operation *, State> state;
    bool cycle = false;
    for (MethodOp root : reached) {
      if (cycle || state[root] != Unvisited)
        continue;
      SmallVector<std::pair<MethodOp, unsigned>> stack{{root, 0}};
      state[root] = Open;
      while (!stack.empty() && !cycle) {
        auto &[method, next] = stack.back();
        ArrayRef<CallOp> calls = placementsIn[method];
        if (next == calls.size()) {
          state[method] = Done;
          stack.pop_back();
          continue;
        }
        MethodOp target = sites.getTarget(calls[next++]);
        State &seen = state[target];
        if (seen == Open)
          cycle = true;
        else if (seen == Unvisited) {
          seen = Open;
          stack.push_back({target, 0});
        }
      }
    }
    if (cycle) {
      if (succeeded(runDesignChecks(module, {CheckKind::CallCycles})))
        module.emitError("methods call each other in a cycle");
      return signalPassFailure();
    }
  }

  // The module changes from here on.
  for (MethodOp method : reached) {
    behaviour::flattenIfs(method);
    behaviour::flattenControlFlow(method);
  }
  // Methods in text order, so the names handed out do not depend on the
  // order calls reached them.
  SmallVector<MethodOp> methods;
  DenseSet<Operation *> reachedSet(reached.begin(), reached.end());
  module->walk([&](MethodOp method) {
    if (reachedSet.contains(method))
      methods.push_back(method);
  });
  // A reached method that a call left as it is names stays a method, and
  // so do the methods the calls in such a method name. A call left in a
  // method that `erase-uncalled` erases keeps nothing.
  SmallVector<CallOp> placementOriginals(placements);
  DenseSet<Operation *> placementSet(placements.begin(), placements.end());
  DenseMap<Operation *, SmallVector<MethodOp>> namedBy;
  SetVector<MethodOp> namedElsewhere;
  for (CallOp call : sites.getCalls()) {
    MethodOp target = sites.getTarget(call);
    if (!target)
      continue;
    Operation *caller = behaviour::getCaller(call);
    if (isa_and_nonnull<MethodOp>(caller))
      namedBy[caller].push_back(target);
    if (placementSet.contains(call))
      continue;
    bool inMethod = isa_and_nonnull<MethodOp, DataflowMethodOp>(caller);
    if (!inMethod || !eraseUncalled || reachedSet.contains(caller))
      namedElsewhere.insert(target);
  }
  for (size_t i = 0; i < namedElsewhere.size(); ++i)
    for (MethodOp target : namedBy.lookup(namedElsewhere[i]))
      namedElsewhere.insert(target);
  DenseMap<Operation *, MethodUnit> units;
  for (MethodOp method : methods) {
    auto [begin, end] = placementRange.lookup(method);
    units[method] = convertMethod(
        method, namedElsewhere.contains(method),
        MutableArrayRef<CallOp>(placements).slice(begin, end - begin));
  }
  // The instances are named after their methods, whose names are free now.
  namespaces.clear();
  DenseSet<Operation *> converted;
  // In text order, so the names handed out do not depend on the order
  // calls were reached in. A placement in a method that stays is made in
  // the copy: the call itself stays.
  DenseMap<Operation *, size_t> placementIndex;
  for (auto [index, call] : llvm::enumerate(placementOriginals))
    placementIndex[call] = index;
  for (CallOp original : sites.getCalls()) {
    auto it = placementIndex.find(original);
    if (it == placementIndex.end())
      continue;
    CallOp call = placements[it->second];
    converted.insert(call);
    convertCall(call, units[placed[it->second]]);
  }
  if (eraseUncalled)
    eraseUncalledMethods(sites, converted);
}

void vantric::ostrel::buildBehaviourLoweringPipeline(OpPassManager &pm) {
  pm.addPass(createInlineStaticBlocks());
  pm.addPass(createFlattenMethods());
  MethodsToUnitsOptions options;
  options.eraseUncalled = true;
  pm.addPass(createMethodsToUnits(options));
}
