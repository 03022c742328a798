//===- HierarchyChecks.cpp - Cycles, path steps and unused units ----------===//

#include "CheckContext.h"

#include "ostrel/IR/OstrelQueries.h"

#include "llvm/ADT/DenseSet.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

//===----------------------------------------------------------------------===//
// Instantiation cycles
//===----------------------------------------------------------------------===//

void checks::checkInstantiationCycles(CheckContext &context) {
  const InstanceGraph &graph = context.getGraph();
  context.getStats().units += graph.getNodes().size();
  context.getStats().instances += graph.getInstances().size();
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
    context.report(record->getInstance()) << "instantiation cycle: " << text;
  }
}

//===----------------------------------------------------------------------===//
// Path steps
//===----------------------------------------------------------------------===//

/// The first step of `path` that does not follow the hierarchy as the
/// steps' types describe it, reported; failure after a report.
static LogicalResult checkStepsAsTyped(CheckContext &context, PathOp path) {
  const Netlist &netlist = context.getNetlist();
  const DesignGraphs &designs = netlist.getDesigns();
  auto checkStep = [&](const ResolvedPathStep &step) -> LogicalResult {
    ScopeOpInterface from = step.from;
    // A step from a unit of another design is followed in that design's
    // graph, through the module's netlist.
    InstanceGraphNode *current =
        from ? designs.lookup(from.getOperation()) : nullptr;
    if (!current)
      return success();
    ++context.getStats().units;
    if (step.isChild()) {
      StringAttr child = step.step.getChild().getAttr();
      InstanceRecord *record = netlist.lookupChildInstance(current, child);
      brell::InnerRefAttr target = record ? record->getTargetName() : nullptr;
      if (!record)
        return context.report(path)
               << "path step #" << step.index << ": " << atName(child)
               << " is not an instance in " << atName(current->getInnerName());
      if (step.ref && target && target != step.ref)
        return context.report(path)
               << "path step #" << step.index << ": " << atName(child)
               << " is an instance of " << atName(target.getName())
               << ", not of " << atName(step.ref.getName());
      return success();
    }
    InstanceGraphNode *named = designs.lookup(step.target);
    if (named && step.step.getDirection() == PathDirection::Parent &&
        llvm::none_of(netlist.getPlacements(current), [&](InstanceRecord *use) {
          return use->getParent() == named;
        }))
      return context.report(path)
             << "path step #" << step.index << ": "
             << atName(named->getInnerName()) << " holds no instance of "
             << atName(current->getInnerName());
    return success();
  };
  return walkPathSteps(path, context.getGraph().getNamespace(), checkStep);
}

void checks::checkPathSteps(CheckContext &context) {
  if (context.getPaths().empty())
    return;
  context.getStats().instances += context.getGraph().getInstances().size();
  for (PathOp path : context.getPaths()) {
    if (failed(checkStepsAsTyped(context, path)))
      continue;
    // Steps that agree with their types may still fail where the path is
    // elaborated: at a placement a parent step climbs through, or at a
    // child step from a unit reached that way. The first such finding ends
    // the path, as above.
    SmallVector<const RouteFault *> faults =
        context.getNetlist().getRouteFaults(path);
    if (faults.empty())
      continue;
    const RouteFault *fault = faults.front();
    InFlightDiagnostic diag = context.report(path);
    diag << fault->message;
    if (fault->noteAt)
      diag.attachNote(fault->noteAt->getLoc()) << fault->note;
  }
}

//===----------------------------------------------------------------------===//
// Unused units
//===----------------------------------------------------------------------===//

void checks::checkUnusedUnits(CheckContext &context) {
  // Judged over the whole module by the runner; this design's share.
  const InstanceGraph &graph = context.getGraph();
  context.getStats().units += graph.getNodes().size();
  context.getStats().instances += graph.getInstances().size();
  for (InstanceGraphNode *node : context.getUnusedUnits())
    context.report(node->getUnit())
        << atName(node->getInnerName())
        << " is not used by any top-level container";
}
