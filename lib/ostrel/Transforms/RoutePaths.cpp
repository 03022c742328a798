//===- RoutePaths.cpp - Port accesses through paths as ports --------------===//
//
// `ostrel-route-paths` replaces every structural port access that needs a
// path of more than one instance, or a parent step, by ports added to the
// units along the way and connections at every placement of those units.
// Routes are shared: a unit gets each routed port once, whichever accesses
// pass through it. Parent steps are checked against every placement before
// anything changes, so a failed run leaves the module as it was.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/Analysis/PortAccess.h"
#include "ostrel/Transforms/Passes.h"

#include "mlir/IR/Builders.h"

#include "llvm/ADT/StringSet.h"

#include <map>

namespace vantric::ostrel {
#define GEN_PASS_DEF_ROUTEPATHS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// `@name` for a diagnostic.
static std::string atName(StringAttr name) {
  return ("@" + (name ? name.getValue() : StringRef())).str();
}

namespace {
/// One access to route, and what it reaches.
struct RoutedAccess {
  GetPortOp access;
  PathOp path;
  InstanceGraphNode *node;
  PortAccessTarget target;
  bool written;
};

class Router {
public:
  explicit Router(const InstanceGraph &graph) : graph(graph) {}

  /// Reports every placement a parent step of `access` cannot follow, and
  /// every instance its child steps do not find.
  LogicalResult check(RoutedAccess &access);
  /// A reference, in `node`, to the port `target` reaches from there.
  Value reach(InstanceGraphNode *node, const PortAccessTarget &target,
              Type type, bool written, Location loc);

private:
  LogicalResult checkFrom(RoutedAccess &access, InstanceGraphNode *node,
                          unsigned level);
  /// The port routed through `node` for `target`, and whether it is new.
  std::pair<PortOpInterface, bool>
  getRoutedPort(InstanceGraphNode *node, const PortAccessTarget &target,
                Type type, bool isInput, Location loc);
  /// `%v = read from; write to, %v` at the end of `node`'s body.
  static void connect(InstanceGraphNode *node, Value from, Value to,
                      Location loc);
  static OpBuilder atEnd(InstanceGraphNode *node) {
    return OpBuilder::atBlockEnd(getNodeBody(node));
  }
  static std::pair<InstanceGraphNode *, std::string>
  keyOf(InstanceGraphNode *node, const PortAccessTarget &target) {
    return {node, target.getKey()};
  }

  const InstanceGraph &graph;
  std::map<std::pair<InstanceGraphNode *, std::string>, Value> reached;
  std::map<std::pair<InstanceGraphNode *, std::string>, PortOpInterface>
      routedPorts;
  /// Names of the ports added so far, which the graph's table does not know.
  llvm::StringSet<> addedNames;
  DenseSet<std::pair<InstanceGraphNode *, unsigned>> checked;
};
} // namespace

LogicalResult Router::check(RoutedAccess &access) {
  checked.clear();
  return checkFrom(access, access.node, 0);
}

LogicalResult Router::checkFrom(RoutedAccess &access,
                                InstanceGraphNode *node, unsigned level) {
  if (!checked.insert({node, level}).second)
    return success();
  const PortAccessTarget &target = access.target;
  if (level == target.parents.size()) {
    InstanceGraphNode *current = node;
    for (StringAttr name : target.instances) {
      InstanceRecord *record = lookupChildInstance(graph, current, name);
      if (!record || !record->getTarget())
        return emitError(access.path.getLoc())
               << "cannot route the path: " << atName(name)
               << " is not an instance in " << atName(current->getInnerName());
      current = record->getTarget();
    }
    return success();
  }
  const ParentStep &step = target.parents[level];
  InstanceGraphNode *named = step.unit ? graph.lookup(step.unit) : nullptr;
  bool failedAny = false;
  for (InstanceRecord *use : node->getUses()) {
    InstanceGraphNode *holder = use->getParent();
    if (holder->isDesignBody() || (step.unit && named != holder)) {
      InFlightDiagnostic diag = emitError(access.path.getLoc());
      diag << "path step #" << step.index << ": placement "
           << atName(use->getInstanceName()) << " of "
           << atName(node->getInnerName()) << " is ";
      if (holder->isDesignBody())
        diag << "outside every unit";
      else
        diag << "in " << atName(holder->getInnerName()) << ", not in "
             << atName(step.unit.getName());
      diag.attachNote(use->getInstance().getLoc()) << "placed here";
      failedAny = true;
      continue;
    }
    failedAny |= failed(checkFrom(access, holder, level + 1));
  }
  return failure(failedAny);
}

void Router::connect(InstanceGraphNode *node, Value from, Value to,
                     Location loc) {
  OpBuilder builder = atEnd(node);
  Value value = PortReadOp::create(builder, loc, from);
  PortWriteOp::create(builder, loc, to, value);
}

std::pair<PortOpInterface, bool>
Router::getRoutedPort(InstanceGraphNode *node, const PortAccessTarget &target,
                      Type type, bool isInput, Location loc) {
  PortOpInterface &port = routedPorts[keyOf(node, target)];
  if (port)
    return {port, false};
  MLIRContext *context = type.getContext();
  std::string base =
      (node->getInnerName().getValue() + "." +
       StringRef(target.getDisplayName()).drop_front())
          .str();
  std::string name = base;
  for (unsigned suffix = 1;
       addedNames.contains(name) ||
       graph.lookupSymbol(StringAttr::get(context, name));
       ++suffix)
    name = base + "_" + std::to_string(suffix);
  addedNames.insert(name);
  auto symbol = brell::InnerSymAttr::get(StringAttr::get(context, name));
  OpBuilder builder = atEnd(node);
  if (isInput)
    port = InputPortOp::create(builder, loc, symbol, type, StringAttr());
  else
    port = OutputPortOp::create(builder, loc, symbol, type, StringAttr());
  return {port, true};
}

Value Router::reach(InstanceGraphNode *node, const PortAccessTarget &target,
                    Type type, bool written, Location loc) {
  Value &result = reached[keyOf(node, target)];
  if (result)
    return result;
  if (target.isOwn()) {
    auto port = dyn_cast_or_null<PortOpInterface>(
        graph.lookupSymbol(target.port));
    return result = port ? port.getPort() : Value();
  }

  if (!target.parents.empty()) {
    // The unit's own port, driven or read at every placement.
    auto [port, isNew] =
        getRoutedPort(node, target, type, /*isInput=*/!written, loc);
    result = port.getPort();
    if (isNew)
      for (InstanceRecord *use : node->getUses()) {
        InstanceGraphNode *holder = use->getParent();
        Value outer = reach(holder, target.dropFirst(), type, written, loc);
        OpBuilder builder = atEnd(holder);
        Value placed = GetPortOp::create(
            builder, loc, use->getInstance()->getResult(0), port);
        if (written)
          connect(holder, placed, outer, loc);
        else
          connect(holder, outer, placed, loc);
      }
    return result;
  }

  InstanceRecord *record =
      lookupChildInstance(graph, node, target.instances.front());
  InstanceGraphNode *child = record->getTarget();
  PortOpInterface port;
  if (target.isDirectChild()) {
    port = cast<PortOpInterface>(graph.lookupSymbol(target.port));
  } else {
    PortAccessTarget inner = target.dropFirst();
    auto [routed, isNew] =
        getRoutedPort(child, inner, type, /*isInput=*/written, loc);
    port = routed;
    if (isNew) {
      Value innerPort = reach(child, inner, type, written, loc);
      if (written)
        connect(child, routed.getPort(), innerPort, loc);
      else
        connect(child, innerPort, routed.getPort(), loc);
    }
  }
  OpBuilder builder = atEnd(node);
  return result = GetPortOp::create(builder, loc,
                                    record->getInstance()->getResult(0), port);
}

namespace {
struct RoutePathsPass
    : public vantric::ostrel::impl::RoutePathsBase<RoutePathsPass> {
  void runOnOperation() override {
    auto &designs = getAnalysis<DesignGraphs>();
    // Writes first: a port some access writes through is an input, and a
    // later access that only reads reuses it.
    SmallVector<std::pair<const InstanceGraph *, RoutedAccess>> accesses,
        reads;
    for (const auto &graph : designs.getGraphs()) {
      for (InstanceGraphNode *node : graph->getNodes()) {
        Block *body = getNodeBody(node);
        if (!body)
          continue;
        for (auto access : body->getOps<GetPortOp>()) {
          auto path = access.getScope().getDefiningOp<PathOp>();
          std::optional<PortAccessTarget> target =
              path ? getPortAccessTarget(access) : std::nullopt;
          if (!target || !target->needsRouting() ||
              path->getBlock() != body)
            continue;
          bool written = llvm::any_of(access->getUsers(), [&](Operation *user) {
            auto write = dyn_cast<PortWriteOp>(user);
            return write && write.getPort() == access.getResult();
          });
          (written ? accesses : reads)
              .push_back({graph.get(),
                          {access, path, node, std::move(*target), written}});
        }
      }
    }
    llvm::append_range(accesses, reads);

    DenseMap<const InstanceGraph *, std::unique_ptr<Router>> routers;
    for (const auto &graph : designs.getGraphs())
      routers[graph.get()] = std::make_unique<Router>(*graph);
    bool failedAny = false;
    for (auto &[graph, access] : accesses)
      failedAny |= failed(routers[graph]->check(access));
    if (failedAny)
      return signalPassFailure();

    for (auto &[graph, access] : accesses) {
      Type type = cast<PortRefType>(access.access.getType()).getPortType();
      Value port = routers[graph]->reach(access.node, access.target, type,
                                          access.written,
                                          access.access.getLoc());
      access.access.getResult().replaceAllUsesWith(port);
      access.access.erase();
      if (access.path->use_empty())
        access.path.erase();
    }
  }
};
} // namespace
