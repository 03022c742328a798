//===- DesignChecks.cpp - The list of checks and their runner -------------===//
//
// Each design is checked on its own, reading the module's netlist, so the
// designs are checked in parallel; unused units are judged once over every
// design, since a design may use the units of another.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Checks/DesignChecks.h"

#include "CheckContext.h"

#include "mlir/IR/Threading.h"

#include "llvm/ADT/DenseMap.h"

#include "ostrel/Checks/DesignChecks.cpp.inc"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

//===----------------------------------------------------------------------===//
// The list
//===----------------------------------------------------------------------===//

namespace {
struct CheckEntry {
  CheckKind kind;
  void (*run)(CheckContext &);
};
} // namespace

/// Every check with its function, in list order.
static const CheckEntry kChecks[] = {
    {CheckKind::InstantiationCycles, checkInstantiationCycles},
    {CheckKind::PathSteps, checkPathSteps},
    {CheckKind::CallSignatures, checkCallSignatures},
    {CheckKind::MultipleDrivers, checkMultipleDrivers},
    {CheckKind::UndrivenOutputs, checkUndrivenOutputs},
    {CheckKind::UnusedUnits, checkUnusedUnits},
    {CheckKind::UndrivenInputs, checkUndrivenInputs},
    {CheckKind::OutputsDrivenFromOutside, checkOutputsDrivenFromOutside},
    {CheckKind::UndrivenWires, checkUndrivenWires},
    {CheckKind::CombinationalCycles, checkCombinationalCycles},
    {CheckKind::CallCycles, checkCallCycles},
};
static_assert(std::size(kChecks) ==
                  vantric::ostrel::getMaxEnumValForCheckKind() + 1,
              "every check has a function");

ArrayRef<CheckKind> vantric::ostrel::getAllChecks() {
  static const SmallVector<CheckKind> all = [] {
    SmallVector<CheckKind> kinds;
    for (const CheckEntry &entry : kChecks)
      kinds.push_back(entry.kind);
    return kinds;
  }();
  return all;
}

ArrayRef<CheckKind> vantric::ostrel::getErrorChecks() {
  static const SmallVector<CheckKind> errors = [] {
    SmallVector<CheckKind> kinds;
    for (CheckKind kind : getAllChecks())
      if (getCheckSeverity(kind) == CheckSeverity::Error)
        kinds.push_back(kind);
    return kinds;
  }();
  return errors;
}

StringRef vantric::ostrel::getCheckName(CheckKind kind) {
  return stringifyCheckKind(kind);
}

StringRef vantric::ostrel::getCheckSummary(CheckKind kind) {
  return ostrel::detail::stringifyCheckKindSummary(
      static_cast<ostrel::detail::CheckKindSummary>(kind));
}

CheckSeverity vantric::ostrel::getCheckSeverity(CheckKind kind) {
  return ostrel::detail::stringifyCheckKindSeverity(
             static_cast<ostrel::detail::CheckKindSeverity>(kind)) == "error"
             ? CheckSeverity::Error
             : CheckSeverity::Warning;
}

std::optional<CheckKind> vantric::ostrel::lookupCheck(StringRef name) {
  return symbolizeCheckKind(name);
}

//===----------------------------------------------------------------------===//
// CheckContext
//===----------------------------------------------------------------------===//

CheckContext::CheckContext(const InstanceGraph &graph, const Netlist &netlist,
                           ArrayRef<InstanceGraphNode *> unusedUnits)
    : graph(graph), netlist(netlist), unusedUnits(unusedUnits) {
  graph.getDesign()->walk<WalkOrder::PreOrder>([&](Operation *op) {
    // A design nested in a unit is checked as a design of its own.
    if (isa<DesignOp>(op) && op != graph.getDesign())
      return WalkResult::skip();
    if (auto path = dyn_cast<PathOp>(op))
      paths.push_back(path);
    else if (auto call = dyn_cast<CallOp>(op))
      calls.push_back(call);
    else if (auto write = dyn_cast<PortWriteOp>(op)) {
      // Unverified IR may lack the operands; such a write drives nothing.
      if (write->getNumOperands() == 2)
        writes.push_back(write);
    } else if (auto port = dyn_cast<PortOpInterface>(op))
      ports.push_back(port);
    else if (auto access = dyn_cast<GetPortOp>(op))
      portAccesses.push_back(access);
    return WalkResult::advance();
  });
}

InFlightDiagnostic CheckContext::report(Location loc) {
  ++stats->findings;
  if (getCheckSeverity(running) == CheckSeverity::Warning)
    return mlir::emitWarning(loc);
  error = true;
  return mlir::emitError(loc);
}

const CheckContext::WrittenPorts &CheckContext::getWrittenPorts() {
  if (writtenPorts)
    return *writtenPorts;
  WrittenPorts &written = writtenPorts.emplace();
  for (PortWriteOp write : writes) {
    Value port = write.getPort();
    written.refs.insert(port);
    auto getPort = port.getDefiningOp<GetPortOp>();
    if (!getPort || getPort->getNumOperands() != 1 ||
        !getPort.getPortSymbolAttr())
      continue;
    auto scopeType = dyn_cast<ScopeRefType>(getPort.getScope().getType());
    brell::InnerRefAttr scope = scopeType ? scopeType.getScopeRef() : nullptr;
    if (!scope || scope.getModuleRef() != getDesign().getSymNameAttr())
      continue;
    std::pair<StringAttr, StringAttr> key{
        scope.getName(), getPort.getPortSymbolAttr().getAttr()};
    written.byName.insert(key);
    if (!getPortAccessTarget(getPort))
      written.opaquely.insert(key);
  }
  return written;
}

//===----------------------------------------------------------------------===//
// Running
//===----------------------------------------------------------------------===//

DesignCheckResult
vantric::ostrel::runDesignChecks(ModuleOp module, const Netlist &netlist,
                                 ArrayRef<CheckKind> kinds,
                                 const DesignCheckOptions &options) {
  MLIRContext *context = module.getContext();
  // The selected checks in list order, whatever the order given.
  SmallVector<const CheckEntry *> selected;
  for (const CheckEntry &entry : kChecks)
    if (kinds.empty() || llvm::is_contained(kinds, entry.kind))
      selected.push_back(&entry);
  bool checkUnused = llvm::any_of(selected, [](const CheckEntry *entry) {
    return entry->kind == CheckKind::UnusedUnits;
  });

  const DesignGraphs &designs = netlist.getDesigns();
  // Judged once over every design, reported with each design's findings.
  DenseMap<Operation *, SmallVector<InstanceGraphNode *>> unusedByDesign;
  if (checkUnused)
    for (InstanceGraphNode *node : findUnusedUnits(designs))
      unusedByDesign[designs.getGraphOf(node->getUnit())->getDesign()]
          .push_back(node);

  // Past the limit, a finding is counted and dropped. The designs are
  // checked in parallel; their findings reach this handler in design order
  // (parallelFor holds each design's until the earlier ones are out), so
  // the same ones are kept as without threads.
  DesignCheckResult result;
  unsigned reported = 0;
  std::optional<ScopedDiagnosticHandler> limiter;
  if (options.maxFindings)
    limiter.emplace(context, [&](Diagnostic &) -> LogicalResult {
      if (reported < options.maxFindings) {
        ++reported;
        return failure();
      }
      ++result.leftOut;
      return success();
    });

  ArrayRef<std::unique_ptr<InstanceGraph>> graphs = designs.getGraphs();
  size_t numChecks = std::size(kChecks);
  SmallVector<SmallVector<CheckStats>> statsByDesign(
      graphs.size(), SmallVector<CheckStats>(numChecks));
  SmallVector<char> errorByDesign(graphs.size(), false);
  // Consecutive designs share a task: a task per small design would cost
  // more in handing out work and ordering findings than it checks.
  size_t perTask = llvm::divideCeil(graphs.size(),
                                    4 * std::max(1u, context->getNumThreads()));
  size_t numTasks =
      graphs.empty() ? 0 : llvm::divideCeil(graphs.size(), perTask);
  parallelFor(context, 0, numTasks, [&](size_t task) {
    size_t end = std::min(graphs.size(), (task + 1) * perTask);
    for (size_t index = task * perTask; index < end; ++index) {
      const InstanceGraph &graph = *graphs[index];
      ArrayRef<InstanceGraphNode *> unused;
      auto it = unusedByDesign.find(graph.getDesign());
      if (it != unusedByDesign.end())
        unused = it->second;
      CheckContext design(graph, netlist, unused);
      for (const CheckEntry *entry : selected) {
        design.setRunning(
            entry->kind,
            statsByDesign[index][static_cast<unsigned>(entry->kind)]);
        entry->run(design);
      }
      errorByDesign[index] = design.hadError();
    }
  });
  limiter.reset();

  result.stats.resize(numChecks);
  for (ArrayRef<CheckStats> designStats : statsByDesign)
    for (auto [total, counts] : llvm::zip_equal(result.stats, designStats)) {
      total.units += counts.units;
      total.instances += counts.instances;
      total.ports += counts.ports;
      total.findings += counts.findings;
    }
  result.hadError = llvm::is_contained(errorByDesign, true);
  return result;
}

LogicalResult vantric::ostrel::runDesignChecks(ModuleOp module,
                                               ArrayRef<CheckKind> kinds) {
  Netlist netlist(module);
  return failure(runDesignChecks(module, netlist, kinds).hadError);
}
