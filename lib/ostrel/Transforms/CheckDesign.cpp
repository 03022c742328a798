//===- CheckDesign.cpp - Findings the verifier leaves to the user ---------===//
//
// `ostrel-check` reports what verifies but is no design to build:
// instantiation cycles, paths that leave the instance hierarchy, calls that
// do not match their method, ports and wires with several drivers or none,
// and units nothing uses. Each check reads tables filled by one walk over
// each design and its instance graph, so the pass stays linear in the size
// of the module. Unused units are judged once over every design, since a
// design may use the units of another. Every kind of finding is a named
// check in one table, which `checks=` selects from.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"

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
/// What one check looked at and found, over every design.
struct CheckStats {
  unsigned units = 0, instances = 0, ports = 0, findings = 0;
};

/// The findings reported so far and those left out by `max-findings`.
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
                ArrayRef<InstanceGraphNode *> unusedUnits,
                FindingBudget &budget)
      : design(graph.getDesign()), graph(graph), unusedUnits(unusedUnits),
        budget(budget) {}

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
  /// Counts a finding of the running check; past the budget it is
  /// abandoned, and whatever is streamed or attached to it goes nowhere.
  InFlightDiagnostic count(InFlightDiagnostic diag) {
    ++stats->findings;
    if (budget.limit && budget.reported >= budget.limit) {
      diag.abandon();
      ++budget.leftOut;
    } else {
      ++budget.reported;
    }
    return diag;
  }

  DesignOp design;
  const InstanceGraph &graph;
  /// The design's units that no top-level unit of any design uses.
  ArrayRef<InstanceGraphNode *> unusedUnits;
  FindingBudget &budget;
  /// The statistics of the running check.
  CheckStats *stats = nullptr;
  bool hadError = false;

  // Filled by `collect`, in text order.
  SmallVector<PathOp> paths;
  SmallVector<CallOp> calls;
  SmallVector<PortWriteOp> writes;
  SmallVector<OutputPortOp> outputPorts;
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
      if (isa_and_nonnull<UnitInstanceOpInterface>(instance) && portName &&
          instance->getParentOp() == write->getParentOp())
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

void DesignChecker::checkUndrivenOutputs() {
  // What the writes of the whole design drive: references written directly,
  // and (unit, port) pairs written through a scope reference naming the
  // unit, whatever produced that reference.
  DenseSet<Value> writtenRefs;
  DenseSet<std::pair<StringAttr, StringAttr>> writtenByName;
  for (PortWriteOp write : writes) {
    Value port = write.getPort();
    writtenRefs.insert(port);
    auto getPort = port.getDefiningOp<GetPortOp>();
    if (!getPort || getPort->getNumOperands() != 1 ||
        !getPort.getPortSymbolAttr())
      continue;
    auto scopeType = dyn_cast<ScopeRefType>(getPort.getScope().getType());
    brell::InnerRefAttr scope = scopeType ? scopeType.getScopeRef() : nullptr;
    if (scope && scope.getModuleRef() == design.getSymNameAttr())
      writtenByName.insert(
          {scope.getName(), getPort.getPortSymbolAttr().getAttr()});
  }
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
    FindingBudget budget{maxFindings};
    SmallVector<CheckStats> checkStats(std::size(DesignChecker::checks));
    bool hadError = false;
    for (const auto &graph : designs.getGraphs())
      hadError |= DesignChecker(*graph,
                                unusedByDesign.lookup(graph->getDesign()),
                                budget)
                      .run(selected, checkStats);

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
