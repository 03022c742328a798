//===- CheckDesign.cpp - Findings the verifier leaves to the user ---------===//
//
// `ostrel-check` reports what verifies but is no design to build:
// instantiation cycles, paths that leave the instance hierarchy, calls that
// do not match their method, ports and wires with several drivers or none,
// units nothing uses, inputs of instances and wires nothing drives, outputs
// of instances driven from outside them, and combinational cycles across
// instances and paths. Each check reads tables filled by one walk over
// each design and its instance graph, so the pass stays linear in the size
// of the module. Unused units are judged once over every design, since a
// design may use the units of another. Every kind of finding is a named
// check in one table, which `checks=` selects from.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/Analysis/PortAccess.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

#include "brell/InnerSymbolTable.h"
#include "quon/QuonDialect.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/ADT/SCCIterator.h"
#include "llvm/ADT/StringMap.h"

#include "mlir/IR/Threading.h"

#include <deque>
#include <map>

namespace vantric::ostrel {
#define GEN_PASS_DEF_CHECKDESIGN
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// The inner name `op` defines, or null.
static StringAttr innerName(Operation *op) {
  return brell::InnerSymbolTable::getInnerSymbol(op);
}

/// `@name` for a diagnostic.
static std::string atName(StringAttr name) {
  return ("@" + (name ? name.getValue() : StringRef())).str();
}

namespace {
struct UnitNet;
/// What one check looked at and found, over every design.
struct CheckStats {
  unsigned units = 0, instances = 0, ports = 0, findings = 0;
};

/// The findings reported so far and those left out by `max-findings`,
/// counted as they reach the context in design order.
struct FindingBudget {
  /// The findings reported before the rest are only counted; 0 for all.
  unsigned limit = 0;
  unsigned reported = 0, leftOut = 0;
};

class DesignChecker {
public:
  /// A kind of finding, as `checks=` names it.
  struct Check {
    StringLiteral name;
    /// One line saying what it finds.
    StringLiteral description;
    void (DesignChecker::*run)();
  };
  /// Every check, in the order its findings are reported.
  static const Check checks[];

  DesignChecker(const InstanceGraph &graph,
                ArrayRef<InstanceGraphNode *> unusedUnits)
      : design(graph.getDesign()), graph(graph), unusedUnits(unusedUnits) {}

  /// Runs the checks given by their index in `checks`, adding to the
  /// statistics of each; returns whether a finding was an error.
  bool run(ArrayRef<unsigned> selected, MutableArrayRef<CheckStats> stats);

private:
  void collect();
  void checkCycles();
  void checkPaths();
  void checkCalls();
  void checkDrivers();
  void checkUndrivenOutputs();
  void checkUnusedUnits();
  void checkUndrivenInputs();
  void checkOutputsDrivenFromOutside();
  void checkUndrivenWires();
  void checkCombinationalCycles();

  void collectWrittenPorts();
  void buildConnections();
  const PortAccessTarget *lookupAccess(Value port);
  struct UnitConnections;
  void reportCycles(InstanceGraphNode *node, UnitNet &net);
  void summarize(InstanceGraphNode *node, UnitNet &net,
                 UnitConnections &unit);

  // Findings are reported at the operation's location, without the copy of
  // the operation that Operation::emitError attaches by default: printing
  // it costs the size of the enclosing unit, which made a run with many
  // findings in one wide unit quadratic.
  InFlightDiagnostic error(Operation *op) {
    hadError = true;
    return count(mlir::emitError(op->getLoc()));
  }
  InFlightDiagnostic warning(Operation *op) {
    return count(mlir::emitWarning(op->getLoc()));
  }
  /// Counts a finding of the running check. `max-findings` is applied
  /// where the findings of every design meet, in design order.
  InFlightDiagnostic count(InFlightDiagnostic diag) {
    ++stats->findings;
    return diag;
  }

  DesignOp design;
  const InstanceGraph &graph;
  /// The design's units that no top-level unit of any design uses.
  ArrayRef<InstanceGraphNode *> unusedUnits;
  /// The statistics of the running check.
  CheckStats *stats = nullptr;
  bool hadError = false;

  // Filled by `collect`, in text order.
  SmallVector<PathOp> paths;
  SmallVector<CallOp> calls;
  SmallVector<PortWriteOp> writes;
  SmallVector<OutputPortOp> outputPorts;
  SmallVector<InputWireOp> inputWires;
  SmallVector<GetPortOp> portAccesses;

  // Filled by `collectWrittenPorts`: what the writes of the whole design
  // drive, as references written directly, and as (unit, port) pairs
  // written through a scope reference naming the unit, whatever produced
  // it; `writtenOpaquely` only those whose reference does not say which
  // instance it reaches (a method's argument).
  bool writtenPortsCollected = false;
  DenseSet<Value> writtenRefs;
  DenseSet<std::pair<StringAttr, StringAttr>> writtenByName;
  DenseSet<std::pair<StringAttr, StringAttr>> writtenOpaquely;

  /// A port one unit reaches, and how.
  struct Access {
    PortAccessTarget target;
    /// Some write drives it.
    bool written = false;
    /// A unit above reaches it through this one.
    bool fromAbove = false;
  };
  /// What a unit reaches through instances and paths, its own accesses and
  /// those of the units above and below it that pass through it, by
  /// `PortAccessTarget::getKey`; and how its boundary connects, for the
  /// units holding its placements.
  struct UnitConnections {
    llvm::MapVector<std::string, Access, llvm::StringMap<unsigned>> accesses;
    /// Pairs of the unit's boundary (its ports, and the accesses that pass
    /// through it) joined by a combinational path inside it.
    SmallVector<std::pair<PortAccessTarget, PortAccessTarget>> summary;
  };
  /// Filled by `buildConnections`: units first below, then above, the
  /// units they instantiate; the design's body last.
  SmallVector<InstanceGraphNode *> unitOrder;
  DenseMap<InstanceGraphNode *, UnitConnections> connections;
  DenseMap<GetPortOp, PortAccessTarget> accessTargets;
};
} // namespace

const DesignChecker::Check DesignChecker::checks[] = {
    {"instantiation-cycles",
     "units that instantiate themselves, directly or not",
     &DesignChecker::checkCycles},
    {"path-steps", "path steps that do not follow the instance hierarchy",
     &DesignChecker::checkPaths},
    {"call-signatures", "calls that do not match the method they name",
     &DesignChecker::checkCalls},
    {"multiple-drivers",
     "ports and wires with several structural drivers, inputs driven from "
     "inside",
     &DesignChecker::checkDrivers},
    {"undriven-outputs", "output ports that nothing writes",
     &DesignChecker::checkUndrivenOutputs},
    {"unused-units", "classes and containers no top-level container uses",
     &DesignChecker::checkUnusedUnits},
    {"undriven-inputs", "inputs of instances that nothing drives",
     &DesignChecker::checkUndrivenInputs},
    {"outputs-driven-from-outside",
     "outputs of instances written from outside them",
     &DesignChecker::checkOutputsDrivenFromOutside},
    {"undriven-wires", "input wires that nothing writes",
     &DesignChecker::checkUndrivenWires},
    {"combinational-cycles",
     "loops of connections that no register breaks, across instances and "
     "paths",
     &DesignChecker::checkCombinationalCycles},
};

bool DesignChecker::run(ArrayRef<unsigned> selected,
                        MutableArrayRef<CheckStats> allStats) {
  collect();
  for (unsigned index : selected) {
    stats = &allStats[index];
    (this->*checks[index].run)();
  }
  return hadError;
}

void DesignChecker::collect() {
  design->walk([&](Operation *op) {
    if (auto path = dyn_cast<PathOp>(op))
      paths.push_back(path);
    else if (auto call = dyn_cast<CallOp>(op))
      calls.push_back(call);
    else if (auto write = dyn_cast<PortWriteOp>(op)) {
      // Unverified IR may lack the operands; such a write drives nothing.
      if (write->getNumOperands() == 2)
        writes.push_back(write);
    } else if (auto port = dyn_cast<OutputPortOp>(op))
      outputPorts.push_back(port);
    else if (auto wire = dyn_cast<InputWireOp>(op))
      inputWires.push_back(wire);
    else if (auto access = dyn_cast<GetPortOp>(op))
      portAccesses.push_back(access);
  });
}

//===----------------------------------------------------------------------===//
// Instantiation cycles
//===----------------------------------------------------------------------===//

void DesignChecker::checkCycles() {
  stats->units += graph.getNodes().size();
  stats->instances += graph.getInstances().size();
  // Per cycle, the first instance in text order that is one of its edges,
  // and the units from its target back to the unit holding it.
  SmallVector<std::pair<InstanceRecord *, SmallVector<InstanceGraphNode *>>>
      findings;
  for (const auto &scc : graph.getCycles()) {
    DenseSet<InstanceGraphNode *> members(scc.begin(), scc.end());
    InstanceRecord *first = nullptr;
    for (InstanceGraphNode *node : scc)
      for (InstanceRecord *record : node->getInstances())
        if (record->getTarget() && members.contains(record->getTarget()) &&
            (!first || record->getIndex() < first->getIndex()))
          first = record;
    if (!first)
      continue;
    // A breadth-first search inside the component gives a shortest way
    // back, with a queue rather than recursion.
    InstanceGraphNode *from = first->getParent();
    DenseMap<InstanceGraphNode *, InstanceGraphNode *> cameFrom;
    SmallVector<InstanceGraphNode *> queue{first->getTarget()};
    cameFrom[first->getTarget()] = nullptr;
    for (size_t i = 0; i < queue.size() && !cameFrom.count(from); ++i)
      for (InstanceGraphNode *child : queue[i]->getChildren())
        if (members.contains(child) &&
            cameFrom.try_emplace(child, queue[i]).second)
          queue.push_back(child);
    SmallVector<InstanceGraphNode *> cycle;
    for (InstanceGraphNode *node = from; node; node = cameFrom.lookup(node))
      cycle.push_back(node);
    cycle.push_back(from);
    std::reverse(cycle.begin(), cycle.end());
    findings.emplace_back(first, std::move(cycle));
  }
  llvm::sort(findings, [](const auto &a, const auto &b) {
    return a.first->getIndex() < b.first->getIndex();
  });
  for (auto &[record, cycle] : findings) {
    std::string text;
    llvm::raw_string_ostream os(text);
    llvm::interleave(
        cycle, os,
        [&](InstanceGraphNode *node) { os << atName(node->getInnerName()); },
        " -> ");
    error(record->getInstance()) << "instantiation cycle: " << text;
  }
}

//===----------------------------------------------------------------------===//
// Paths
//===----------------------------------------------------------------------===//

void DesignChecker::checkPaths() {
  if (paths.empty())
    return;
  // Which units hold an instance of which, so that a parent step costs a
  // lookup.
  DenseSet<std::pair<InstanceGraphNode *, InstanceGraphNode *>> holds;
  for (InstanceRecord *record : graph.getInstances())
    if (record->getTarget())
      holds.insert({record->getParent(), record->getTarget()});
  stats->instances += graph.getInstances().size();

  // Each step starts from the unit the steps before it reached; the first
  // finding ends the path.
  auto checkStep = [&](PathOp path,
                       const ResolvedPathStep &step) -> LogicalResult {
    ScopeOpInterface from = step.from;
    InstanceGraphNode *current =
        from ? graph.lookup(from.getOperation()) : nullptr;
    if (!current)
      return success();
    ++stats->units;
    if (step.isChild()) {
      StringAttr child = step.step.getChild().getAttr();
      InstanceRecord *record = graph.lookupInstance(graph.lookupSymbol(child));
      if (record && record->getParent() != current)
        record = nullptr;
      brell::InnerRefAttr target = record ? record->getTargetName() : nullptr;
      if (!record)
        return error(path) << "path step #" << step.index << ": "
                           << atName(child) << " is not an instance in "
                           << atName(current->getInnerName());
      if (step.ref && target && target != step.ref)
        return error(path) << "path step #" << step.index << ": "
                           << atName(child) << " is an instance of "
                           << atName(target.getName()) << ", not of "
                           << atName(step.ref.getName());
      return success();
    }
    InstanceGraphNode *named = graph.lookup(step.target);
    if (named && step.step.getDirection() == PathDirection::Parent &&
        !holds.contains({named, current}))
      return error(path) << "path step #" << step.index << ": "
                         << atName(named->getInnerName())
                         << " holds no instance of "
                         << atName(current->getInnerName());
    return success();
  };
  for (PathOp path : paths)
    (void)walkPathSteps(
        path, graph.getNamespace(),
        [&](const ResolvedPathStep &step) { return checkStep(path, step); });
}

//===----------------------------------------------------------------------===//
// Calls
//===----------------------------------------------------------------------===//

void DesignChecker::checkCalls() {
  for (CallOp call : calls) {
    brell::InnerRefAttr callee = call.getCalleeAttr();
    if (!callee || callee.getModuleRef() != design.getSymNameAttr())
      continue;
    auto method =
        dyn_cast_or_null<MethodOp>(graph.lookupSymbol(callee.getName()));
    if (!method)
      continue;
    TypeAttr typeAttr = method.getFunctionTypeAttr();
    auto type =
        typeAttr ? dyn_cast<FunctionType>(typeAttr.getValue()) : FunctionType();
    if (!type)
      continue;
    std::string name = atName(callee.getName());
    // Types go into the diagnostic as types, which quotes them.
    TypeRange operands = call->getOperandTypes();
    TypeRange results = call->getResultTypes();
    if (operands.size() != type.getNumInputs()) {
      error(call) << "call to " << name << " passes " << operands.size()
                  << " operands, but the method takes " << type.getNumInputs();
      continue;
    }
    auto operandMismatch = llvm::mismatch(operands, type.getInputs());
    if (operandMismatch.first != operands.end()) {
      error(call) << "call to " << name << ": operand #"
                  << (operandMismatch.first - operands.begin()) << " is "
                  << *operandMismatch.first << ", but the method takes "
                  << *operandMismatch.second;
      continue;
    }
    if (results.size() != type.getNumResults()) {
      error(call) << "call to " << name << " expects " << results.size()
                  << " results, but the method returns "
                  << type.getNumResults();
      continue;
    }
    auto resultMismatch = llvm::mismatch(results, type.getResults());
    if (resultMismatch.first != results.end())
      error(call) << "call to " << name << ": result #"
                  << (resultMismatch.first - results.begin()) << " is "
                  << *resultMismatch.first << ", but the method returns "
                  << *resultMismatch.second;
  }
}

//===----------------------------------------------------------------------===//
// Drivers
//===----------------------------------------------------------------------===//

/// A write directly in a class or container body; writes in methods and
/// static blocks are procedural.
static bool isStructural(PortWriteOp write) {
  return isa_and_nonnull<ScopeOpInterface>(write->getParentOp());
}

void DesignChecker::checkDrivers() {
  // Output ports and input wires with the structural writes of their own
  // scope through their own reference.
  llvm::MapVector<Operation *, SmallVector<PortWriteOp, 2>> declDrivers;
  // Ports of instances, as (instance, port name), with the structural
  // writes of the instantiating scope through `ostrel.get_port`.
  llvm::MapVector<std::pair<Operation *, StringAttr>,
                  SmallVector<PortWriteOp, 2>>
      instanceDrivers;
  for (PortWriteOp write : writes) {
    if (!isStructural(write))
      continue;
    Operation *def = write.getPort().getDefiningOp();
    if (!def)
      continue;
    if (isa<OutputPortOp, InputWireOp>(def) &&
        def->getParentOp() == write->getParentOp() &&
        write.getPort() == def->getResult(0)) {
      declDrivers[def].push_back(write);
    } else if (auto input = dyn_cast<InputPortOp>(def)) {
      if (def->getParentOp() == write->getParentOp())
        warning(write) << "input port " << atName(innerName(input))
                       << " is driven from inside its own scope";
    } else if (auto getPort = dyn_cast<GetPortOp>(def)) {
      if (getPort->getNumOperands() != 1)
        continue;
      Operation *instance = getPort.getScope().getDefiningOp();
      FlatSymbolRefAttr portName = getPort.getPortSymbolAttr();
      // A write to an output of the instance is a finding of its own
      // (`checkOutputsDrivenFromOutside`), not a driver.
      if (isa_and_nonnull<UnitInstanceOpInterface>(instance) && portName &&
          instance->getParentOp() == write->getParentOp() &&
          !isa_and_nonnull<OutputPortOp>(
              getPort.getPort(graph.getNamespace())))
        instanceDrivers[{instance, portName.getAttr()}].push_back(write);
    }
  }

  stats->ports += declDrivers.size() + instanceDrivers.size();
  stats->instances += instanceDrivers.size();
  auto attachDrivers = [](InFlightDiagnostic &diag,
                          ArrayRef<PortWriteOp> drivers) {
    for (PortWriteOp write : drivers)
      diag.attachNote(write.getLoc()) << "driven here";
  };
  for (auto &[decl, drivers] : declDrivers) {
    if (drivers.size() < 2)
      continue;
    InFlightDiagnostic diag = error(decl);
    diag << (isa<OutputPortOp>(decl) ? "output port " : "wire ")
         << atName(innerName(decl)) << " has " << drivers.size() << " drivers";
    attachDrivers(diag, drivers);
  }
  for (auto &[key, drivers] : instanceDrivers) {
    if (drivers.size() < 2)
      continue;
    auto [instance, portName] = key;
    InFlightDiagnostic diag = error(instance);
    diag << "input port " << atName(portName) << " of instance "
         << atName(innerName(instance)) << " has " << drivers.size()
         << " drivers";
    attachDrivers(diag, drivers);
  }
}

void DesignChecker::collectWrittenPorts() {
  if (writtenPortsCollected)
    return;
  writtenPortsCollected = true;
  for (PortWriteOp write : writes) {
    Value port = write.getPort();
    writtenRefs.insert(port);
    auto getPort = port.getDefiningOp<GetPortOp>();
    if (!getPort || getPort->getNumOperands() != 1 ||
        !getPort.getPortSymbolAttr())
      continue;
    auto scopeType = dyn_cast<ScopeRefType>(getPort.getScope().getType());
    brell::InnerRefAttr scope = scopeType ? scopeType.getScopeRef() : nullptr;
    if (!scope || scope.getModuleRef() != design.getSymNameAttr())
      continue;
    std::pair<StringAttr, StringAttr> key{
        scope.getName(), getPort.getPortSymbolAttr().getAttr()};
    writtenByName.insert(key);
    if (!getPortAccessTarget(getPort))
      writtenOpaquely.insert(key);
  }
}

void DesignChecker::checkUndrivenOutputs() {
  collectWrittenPorts();
  stats->ports += outputPorts.size();
  for (OutputPortOp port : outputPorts) {
    if (port->getNumResults() && writtenRefs.contains(port.getPort()))
      continue;
    StringAttr unit = innerName(port->getParentOp());
    StringAttr name = innerName(port);
    if (writtenByName.contains({unit, name}))
      continue;
    warning(port) << "output port " << atName(name) << " is never driven";
  }
}

//===----------------------------------------------------------------------===//
// Unused units
//===----------------------------------------------------------------------===//

void DesignChecker::checkUnusedUnits() {
  // Judged over the whole module by the pass; this design's share.
  stats->units += graph.getNodes().size();
  stats->instances += graph.getInstances().size();
  for (InstanceGraphNode *node : unusedUnits)
    warning(node->getUnit()) << atName(node->getInnerName())
                             << " is not used by any top-level container";
}

//===----------------------------------------------------------------------===//
// Connections across instances and paths
//===----------------------------------------------------------------------===//

/// Whether `op` is a register: its result takes its data operand at a clock
/// edge, so no combinational path runs through it.
static bool isRegister(Operation *op) { return isa<quon::RegOp>(op); }

const PortAccessTarget *DesignChecker::lookupAccess(Value port) {
  auto access = port.getDefiningOp<GetPortOp>();
  auto it = access ? accessTargets.find(access) : accessTargets.end();
  return it == accessTargets.end() ? nullptr : &it->second;
}

void DesignChecker::buildConnections() {
  if (!unitOrder.empty())
    return;
  for (const auto &scc : graph.getSCCs())
    llvm::append_range(unitOrder, scc);
  unitOrder.push_back(graph.getDesignNode());
  for (InstanceGraphNode *node : unitOrder)
    connections[node];

  auto add = [&](InstanceGraphNode *node, const PortAccessTarget &target,
                 bool written, bool fromAbove) {
    Access &access = connections[node].accesses[target.getKey()];
    if (!access.target.port)
      access.target = target;
    access.written |= written;
    access.fromAbove |= fromAbove;
  };
  for (GetPortOp getPort : portAccesses) {
    std::optional<PortAccessTarget> target = getPortAccessTarget(getPort);
    InstanceGraphNode *node =
        target ? graph.getEnclosingNode(getPort.getScope().getDefiningOp())
               : nullptr;
    if (!node)
      continue;
    bool written = llvm::any_of(getPort->getUsers(), [&](Operation *user) {
      auto write = dyn_cast<PortWriteOp>(user);
      return write && write->getNumOperands() == 2 &&
             write.getPort() == getPort.getResult();
    });
    add(node, *target, written, /*fromAbove=*/false);
    accessTargets[getPort] = std::move(*target);
  }

  // Accesses through parent steps go up to every placement, children first;
  // then those through two or more instances go down, parents first.
  for (InstanceGraphNode *node : unitOrder) {
    // A copy: a unit that instantiates itself adds to its own accesses.
    SmallVector<std::pair<std::string, Access>> accesses(
        connections[node].accesses.begin(), connections[node].accesses.end());
    for (auto &[key, access] : accesses)
      if (!access.target.parents.empty())
        for (InstanceRecord *use : node->getUses())
          add(use->getParent(),
              access.target.fromParent(use->getInstanceName()), access.written,
              /*fromAbove=*/false);
  }
  for (InstanceGraphNode *node : llvm::reverse(unitOrder)) {
    SmallVector<std::pair<std::string, Access>> accesses(
        connections[node].accesses.begin(), connections[node].accesses.end());
    for (auto &[key, access] : accesses) {
      const PortAccessTarget &target = access.target;
      if (!target.parents.empty() || target.instances.size() < 2)
        continue;
      InstanceRecord *record = lookupChildInstance(graph, node, target.instances[0]);
      if (record && record->getTarget())
        add(record->getTarget(), target.dropFirst(), access.written,
            /*fromAbove=*/true);
    }
  }
}

void DesignChecker::checkUndrivenInputs() {
  collectWrittenPorts();
  buildConnections();
  // A unit placed many times lists its input ports once; each placement's
  // keys share the prefix naming the instance.
  DenseMap<InstanceGraphNode *, SmallVector<StringAttr>> inputsOf;
  std::string key;
  for (InstanceRecord *record : graph.getInstances()) {
    InstanceGraphNode *target = record->getTarget();
    if (!target)
      continue;
    ++stats->instances;
    auto [inputs, listed] = inputsOf.try_emplace(target);
    if (listed)
      for (PortOpInterface port :
           getPorts(cast<ScopeOpInterface>(target->getUnit())))
        if (isa<InputPortOp>(port))
          inputs->second.push_back(innerName(port));
    const UnitConnections &holder = connections[record->getParent()];
    PortAccessTarget access;
    access.instances.push_back(record->getInstanceName());
    std::string prefix = access.getKeyPrefix();
    StringAttr targetName = target->getInnerName();
    for (StringAttr port : inputs->second) {
      ++stats->ports;
      key = prefix;
      PortAccessTarget::appendKeyPort(key, port);
      auto it = holder.accesses.find(key);
      if ((it != holder.accesses.end() && it->second.written) ||
          writtenOpaquely.contains({targetName, port}))
        continue;
      warning(record->getInstance())
          << "input port " << atName(port) << " of instance "
          << atName(record->getInstanceName()) << " is never driven";
    }
  }
}

void DesignChecker::checkOutputsDrivenFromOutside() {
  for (PortWriteOp write : writes) {
    auto getPort = write.getPort().getDefiningOp<GetPortOp>();
    if (!getPort)
      continue;
    std::optional<PortAccessTarget> target = getPortAccessTarget(getPort);
    if (!target || target->instances.empty() ||
        !isa_and_nonnull<OutputPortOp>(getPort.getPort(graph.getNamespace())))
      continue;
    ++stats->ports;
    error(write) << "output port " << atName(target->port) << " of instance "
                 << atName(target->instances.back())
                 << " is driven from outside it";
  }
}

void DesignChecker::checkUndrivenWires() {
  collectWrittenPorts();
  stats->ports += inputWires.size();
  for (InputWireOp wire : inputWires) {
    if (wire->getNumResults() && writtenRefs.contains(wire->getResult(0)))
      continue;
    StringAttr name = innerName(wire);
    if (writtenByName.contains({innerName(wire->getParentOp()), name}))
      continue;
    warning(wire) << "wire " << atName(name) << " is never driven";
  }
}

//===----------------------------------------------------------------------===//
// Combinational cycles
//===----------------------------------------------------------------------===//

namespace {
/// A value or a port (of the unit, or reached through instances and paths)
/// in the connections of one unit.
struct NetNode {
  SmallVector<NetNode *, 2> successors;
  /// For each successor, the instance whose unit's summary gave the edge;
  /// null for an edge of the unit's own body.
  SmallVector<StringAttr, 2> through;
  /// The port, for a port; null for a value.
  const PortAccessTarget *signal = nullptr;
  /// The value, for a value.
  Value value;
  /// Whether the units holding the unit's placements connect to it.
  bool boundary = false;
};

/// The combinational connections directly in the body of one unit: an edge
/// from what drives to what it drives. Ports reached through instances are
/// joined by the summaries of the instantiated units.
struct UnitNet {
  struct Write {
    PortWriteOp op;
    NetNode *from;
    NetNode *to;
  };

  NetNode *getSignal(const PortAccessTarget &target) {
    auto [it, inserted] = signals.try_emplace(target.getKey(), nullptr);
    if (inserted) {
      targets.push_back(target);
      it->second = &nodes.emplace_back();
      it->second->signal = &targets.back();
    }
    return it->second;
  }
  NetNode *getValue(Value value) {
    NetNode *&node = values[value];
    if (!node) {
      node = &nodes.emplace_back();
      node->value = value;
    }
    return node;
  }
  static void connect(NetNode *from, NetNode *to,
                      StringAttr through = nullptr) {
    from->successors.push_back(to);
    from->through.push_back(through);
  }

  std::deque<NetNode> nodes;
  std::deque<PortAccessTarget> targets;
  llvm::StringMap<NetNode *> signals;
  DenseMap<Value, NetNode *> values;
  SmallVector<Write> writes;
  /// Has an edge to every node, so that one traversal reaches them all.
  NetNode entry;
};
} // namespace

namespace llvm {
template <> struct GraphTraits<NetNode *> {
  using NodeRef = NetNode *;
  using ChildIteratorType = NetNode *const *;
  static NodeRef getEntryNode(NodeRef node) { return node; }
  static ChildIteratorType child_begin(NodeRef node) {
    return node->successors.begin();
  }
  static ChildIteratorType child_end(NodeRef node) {
    return node->successors.end();
  }
};
template <> struct GraphTraits<UnitNet *> : GraphTraits<NetNode *> {
  static NodeRef getEntryNode(UnitNet *net) { return &net->entry; }
};
} // namespace llvm

/// Whether values of `type` are references, which carry no data.
static bool isReference(Type type) {
  return isa<PortRefType, ScopeRefType>(type);
}

/// A shortest walk inside `members` from `from` to `to`, both included.
static SmallVector<NetNode *> findWalk(NetNode *from, NetNode *to,
                                       const DenseSet<NetNode *> &members) {
  DenseMap<NetNode *, NetNode *> cameFrom;
  SmallVector<NetNode *> queue{from};
  cameFrom[from] = nullptr;
  for (size_t i = 0; i < queue.size() && !cameFrom.count(to); ++i)
    for (NetNode *next : queue[i]->successors)
      if (members.contains(next) && cameFrom.try_emplace(next, queue[i]).second)
        queue.push_back(next);
  SmallVector<NetNode *> walk;
  for (NetNode *node = to; node; node = cameFrom.lookup(node))
    walk.push_back(node);
  std::reverse(walk.begin(), walk.end());
  return walk;
}

void DesignChecker::checkCombinationalCycles() {
  buildConnections();
  for (InstanceGraphNode *node : unitOrder) {
    Block *body = getNodeBody(node);
    if (!body)
      continue;
    if (!node->isDesignBody())
      ++stats->units;
    UnitConnections &unit = connections[node];
    UnitNet net;
    Operation *unitOp = node->getUnit();
    auto signalOf = [&](Value ref) -> NetNode * {
      Operation *def = ref.getDefiningOp();
      if (isa_and_nonnull<PortOpInterface>(def) &&
          def->getParentOp() == unitOp) {
        PortAccessTarget own;
        own.port = innerName(def);
        return own.port ? net.getSignal(own) : nullptr;
      }
      const PortAccessTarget *target = lookupAccess(ref);
      return target ? net.getSignal(*target) : nullptr;
    };

    // Only what stands directly in the body is structure; methods, static
    // blocks and other regions are procedural.
    for (Operation &op : *body) {
      if (op.getNumRegions() || isRegister(&op))
        continue;
      if (auto read = dyn_cast<PortReadOp>(op)) {
        if (read->getNumOperands() == 1 && read->getNumResults() == 1)
          if (NetNode *signal = signalOf(read.getPort()))
            UnitNet::connect(signal, net.getValue(read.getResult()));
      } else if (auto write = dyn_cast<PortWriteOp>(op)) {
        if (write->getNumOperands() == 2)
          if (NetNode *signal = signalOf(write.getPort())) {
            NetNode *value = net.getValue(write.getValue());
            UnitNet::connect(value, signal);
            net.writes.push_back({write, value, signal});
          }
      } else if (auto wire = dyn_cast<InputWireOp>(op)) {
        if (wire->getNumResults() == 2)
          if (NetNode *signal = signalOf(wire->getResult(0)))
            UnitNet::connect(signal, net.getValue(wire->getResult(1)));
      } else if (auto wire = dyn_cast<OutputWireOp>(op)) {
        if (wire->getNumOperands() == 1 && wire->getNumResults() == 1)
          if (NetNode *signal = signalOf(wire->getResult(0)))
            UnitNet::connect(net.getValue(wire->getOperand(0)), signal);
      } else if (!isa<PortOpInterface, GetPortOp>(op)) {
        for (Value result : op.getResults())
          if (!isReference(result.getType()))
            for (Value operand : op.getOperands())
              if (!isReference(operand.getType()))
                UnitNet::connect(net.getValue(operand), net.getValue(result));
      }
    }
    // The instantiated units' summaries join the ports of their placements.
    for (InstanceRecord *record : node->getInstances()) {
      InstanceGraphNode *target = record->getTarget();
      if (!target || record->getInstance()->getBlock() != body)
        continue;
      StringAttr name = record->getInstanceName();
      for (auto &[from, to] : connections[target].summary)
        UnitNet::connect(net.getSignal(from.fromParent(name)),
                         net.getSignal(to.fromParent(name)), name);
    }

    reportCycles(node, net);
    if (!node->getUses().empty())
      summarize(node, net, unit);
  }
}

void DesignChecker::summarize(InstanceGraphNode *node, UnitNet &net,
                              UnitConnections &unit) {
  SmallVector<NetNode *> boundary;
  auto markBoundary = [&](const PortAccessTarget &target) {
    auto it = net.signals.find(target.getKey());
    if (it != net.signals.end() && !it->second->boundary) {
      it->second->boundary = true;
      boundary.push_back(it->second);
    }
  };
  PortAccessTarget own;
  for (PortOpInterface port : getPorts(cast<ScopeOpInterface>(node->getUnit())))
    if (isa<InputPortOp, OutputPortOp>(port) && (own.port = innerName(port)))
      markBoundary(own);
  for (auto &[key, access] : unit.accesses)
    if (access.fromAbove || !access.target.parents.empty())
      markBoundary(access.target);

  // A walk from each boundary port stops at the next one: the holder joins
  // the summary's pairs end to end, so longer walks add nothing.
  DenseSet<NetNode *> seen;
  for (NetNode *from : boundary) {
    seen.clear();
    SmallVector<NetNode *> stack{from};
    seen.insert(from);
    while (!stack.empty()) {
      NetNode *current = stack.pop_back_val();
      for (NetNode *next : current->successors) {
        if (!seen.insert(next).second)
          continue;
        if (next->boundary)
          unit.summary.emplace_back(*from->signal, *next->signal);
        else
          stack.push_back(next);
      }
    }
  }
}

void DesignChecker::reportCycles(InstanceGraphNode *node, UnitNet &net) {
  for (NetNode &member : net.nodes)
    net.entry.successors.push_back(&member);
  for (auto it = llvm::scc_begin(&net); !it.isAtEnd(); ++it) {
    const std::vector<NetNode *> &scc = *it;
    if (scc.front() == &net.entry)
      continue;
    if (scc.size() == 1 && !llvm::is_contained(scc.front()->successors,
                                               scc.front()))
      continue;
    // A cycle made only of the summary of one instance closes inside the
    // instantiated unit, and is reported there.
    DenseSet<NetNode *> members(scc.begin(), scc.end());
    SmallVector<StringAttr> throughInstances;
    bool ownEdge = false;
    for (NetNode *member : scc)
      for (auto [next, through] :
           llvm::zip_equal(member->successors, member->through))
        if (members.contains(next)) {
          if (!through)
            ownEdge = true;
          else if (!llvm::is_contained(throughInstances, through))
            throughInstances.push_back(through);
        }
    if (!ownEdge && throughInstances.size() == 1)
      continue;

    SmallVector<PortWriteOp> cycleWrites;
    const UnitNet::Write *first = nullptr;
    for (const UnitNet::Write &write : net.writes)
      if (members.contains(write.from) && members.contains(write.to)) {
        cycleWrites.push_back(write.op);
        if (!first)
          first = &write;
      }
    // The cycle is walked from the port the first write drives back to the
    // value it writes; without a write, from any member round to itself.
    SmallVector<NetNode *> walk;
    if (first) {
      walk = findWalk(first->to, first->from, members);
    } else {
      NetNode *start = scc.front();
      for (NetNode *next : start->successors)
        if (members.contains(next)) {
          walk = findWalk(next, start, members);
          break;
        }
      std::rotate(walk.begin(), walk.end() - 1, walk.end());
    }

    std::string text;
    llvm::raw_string_ostream os(text);
    SmallVector<NetNode *> named;
    for (NetNode *member : walk)
      if (member->signal)
        named.push_back(member);
    if (!named.empty()) {
      named.push_back(named.front());
      llvm::interleave(
          named, os,
          [&](NetNode *member) { os << member->signal->getDisplayName(); },
          " -> ");
    } else {
      // Operations of a graph region that use their own results.
      walk.push_back(walk.front());
      llvm::interleave(
          walk, os,
          [&](NetNode *member) {
            Operation *def = member->value.getDefiningOp();
            os << "'" << (def ? def->getName().getStringRef() : "") << "'";
          },
          " -> ");
    }
    // Without a write, the report goes to the first instance on the cycle
    // in text order, else to the first operation on it.
    Operation *anchor = first ? cycleWrites.front().getOperation() : nullptr;
    InstanceRecord *firstRecord = nullptr;
    for (StringAttr name : throughInstances) {
      InstanceRecord *record = lookupChildInstance(graph, node, name);
      if (record && (!firstRecord || record->getIndex() < firstRecord->getIndex()))
        firstRecord = record;
    }
    if (!anchor && firstRecord)
      anchor = firstRecord->getInstance();
    if (!anchor && !walk.empty() && walk.front()->value)
      anchor = walk.front()->value.getDefiningOp();
    InFlightDiagnostic diag = error(anchor ? anchor : node->getUnit());
    diag << "combinational cycle: " << text;
    for (PortWriteOp write : cycleWrites)
      diag.attachNote(write.getLoc()) << "on the cycle";
  }
}

//===----------------------------------------------------------------------===//
// Pass
//===----------------------------------------------------------------------===//

namespace {
struct CheckDesignPass
    : public OptionCheckedPass<
          CheckDesignPass,
          vantric::ostrel::impl::CheckDesignBase<CheckDesignPass>> {
  using OptionCheckedPass::OptionCheckedPass;

  LogicalResult verifyOptions(OptionErrorFn report) const {
    for (const std::string &name : checks) {
      if (lookupCheck(name))
        continue;
      std::string known;
      for (const DesignChecker::Check &check : DesignChecker::checks)
        known += ("\n  " + check.name + ": " + check.description).str();
      return report("unknown check '" + name + "'; the checks are:" + known);
    }
    return success();
  }

  void runOnOperation() override {
    // The selected checks by index, in table order whatever the order given.
    SmallVector<unsigned> selected;
    for (auto [index, check] : llvm::enumerate(DesignChecker::checks))
      if (checks.empty() || llvm::is_contained(checks, check.name))
        selected.push_back(index);
    bool checkUnused = llvm::any_of(selected, [](unsigned index) {
      return DesignChecker::checks[index].name == "unused-units";
    });

    auto &designs = getAnalysis<DesignGraphs>();
    // Judged once over every design, reported with each design's findings.
    DenseMap<Operation *, SmallVector<InstanceGraphNode *>> unusedByDesign;
    if (checkUnused)
      for (InstanceGraphNode *node : findUnusedUnits(designs))
        unusedByDesign[designs.getGraphOf(node->getUnit())->getDesign()]
            .push_back(node);
    // Past the limit, a finding is counted and dropped. The designs are
    // checked in parallel, each on its own thread; their findings reach
    // this handler in design order (parallelFor holds each design's until
    // the earlier ones are out), so the same ones are kept as without
    // threads.
    FindingBudget budget{maxFindings};
    std::optional<ScopedDiagnosticHandler> limiter;
    if (budget.limit)
      limiter.emplace(&getContext(), [&](Diagnostic &) -> LogicalResult {
        if (budget.reported < budget.limit) {
          ++budget.reported;
          return failure();
        }
        ++budget.leftOut;
        return success();
      });
    // Every design's table is built with the graphs, so that the checkers
    // only read the tables they share.
    ArrayRef<std::unique_ptr<InstanceGraph>> graphs = designs.getGraphs();
    size_t numChecks = std::size(DesignChecker::checks);
    SmallVector<SmallVector<CheckStats>> statsByDesign(
        graphs.size(), SmallVector<CheckStats>(numChecks));
    SmallVector<char> errorByDesign(graphs.size(), false);
    // Consecutive designs share a task: a task per small design would cost
    // more in handing out work and ordering findings than it checks.
    size_t perTask = llvm::divideCeil(
        graphs.size(), 4 * std::max(1u, getContext().getNumThreads()));
    size_t numTasks = graphs.empty() ? 0 : llvm::divideCeil(graphs.size(),
                                                            perTask);
    parallelFor(&getContext(), 0, numTasks, [&](size_t task) {
      size_t end = std::min(graphs.size(), (task + 1) * perTask);
      for (size_t index = task * perTask; index < end; ++index) {
        const InstanceGraph &graph = *graphs[index];
        ArrayRef<InstanceGraphNode *> unused;
        auto it = unusedByDesign.find(graph.getDesign());
        if (it != unusedByDesign.end())
          unused = it->second;
        errorByDesign[index] =
            DesignChecker(graph, unused).run(selected, statsByDesign[index]);
      }
    });
    limiter.reset();
    SmallVector<CheckStats> checkStats(numChecks);
    for (ArrayRef<CheckStats> designStats : statsByDesign)
      for (auto [total, counts] : llvm::zip_equal(checkStats, designStats)) {
        total.units += counts.units;
        total.instances += counts.instances;
        total.ports += counts.ports;
        total.findings += counts.findings;
      }
    bool hadError = llvm::is_contained(errorByDesign, true);

    raw_ostream &os = llvm::errs();
    if (budget.leftOut)
      os << getArgument() << ": " << counted(budget.leftOut, "more finding")
         << " left out (max-findings=" << budget.limit << ")\n";
    if (stats)
      for (unsigned index : selected) {
        const CheckStats &counts = checkStats[index];
        os << getArgument() << ": " << DesignChecker::checks[index].name
           << ": " << counted(counts.units, "unit") << ", "
           << counted(counts.instances, "instance") << ", "
           << counted(counts.ports, "port") << " looked at; "
           << counted(counts.findings, "finding") << "\n";
      }
    if (hadError)
      signalPassFailure();
    markAllAnalysesPreserved();
  }

private:
  /// `<count> <noun>`, the noun in the plural unless the count is one.
  static std::string counted(unsigned count, StringRef noun) {
    return (Twine(count) + " " + noun + (count == 1 ? "" : "s")).str();
  }
  static const DesignChecker::Check *lookupCheck(StringRef name) {
    for (const DesignChecker::Check &check : DesignChecker::checks)
      if (check.name == name)
        return &check;
    return nullptr;
  }
};
} // namespace
