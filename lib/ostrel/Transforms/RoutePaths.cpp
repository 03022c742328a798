//===- RoutePaths.cpp - Port accesses through paths as ports --------------===//
//
// `ostrel-route-paths` makes real the routes the netlist elaborates: every
// structural net that is a routed port of its unit (a net with a parent
// step, or one a unit above reaches through it) becomes a port of that
// unit, connected inside the unit (for a net from above) or at every
// placement (for a net that goes up), and every structural access through
// a path that needs routing is replaced by the value of its net. Routes
// are shared: a unit gets each routed port once, whichever accesses pass
// through it. Faults of the paths are reported before anything changes, so
// a failed run leaves the module as it was. Nothing recurses along a path,
// so a path of any length routes.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Transforms/RoutePaths.h"

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

#include "mlir/IR/Builders.h"

#include "llvm/ADT/StringSet.h"

namespace vantric::ostrel {
#define GEN_PASS_DEF_ROUTEPATHS
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// Whether `op` stands directly in a unit's body.
static bool isStructural(Operation *op) {
  return isa_and_nonnull<ScopeOpInterface>(op->getParentOp());
}

/// Whether `access` is replaced: a structural access through a path that
/// takes routing.
static bool isRouted(const Netlist &netlist, GetPortOp access) {
  Net *net = netlist.lookup(access);
  if (!net || !isStructural(access) ||
      !access.getScope().getDefiningOp<PathOp>())
    return false;
  return net->getRoute().parents > 0 || net->getChainLength() > 2;
}

namespace {
class Router {
public:
  explicit Router(const Netlist &netlist) : netlist(netlist) {}

  /// Adds the routed ports and connects them.
  void run();
  /// A reference to `net` as the unit's accesses see it: its routed port
  /// for a net that goes up, else its inner value.
  Value getValue(Net &net);

private:
  /// The port added for `net`, or null.
  PortOpInterface createPort(Net &net);
  /// A reference, in the net's unit, to what `net` reaches there without
  /// its own routed port: the unit's own port, or the port of its first
  /// instance that carries the rest; an access made is put at `builder`'s
  /// point, or at the end of the unit.
  Value getInnerValue(Net &net, OpBuilder *builder = nullptr);
  /// `%v = read from; write to, %v` at `builder`'s point.
  static void connect(OpBuilder &builder, Location loc, Value from, Value to);
  static OpBuilder atEnd(InstanceGraphNode *node) {
    return OpBuilder::atBlockEnd(getNodeBody(node));
  }
  /// Where what is added for `net` is said to come from: the access its
  /// route starts at.
  Location getLoc(Net &net) const {
    if (GetPortOp origin = net.getOrigin())
      return origin->getLoc();
    return UnknownLoc::get(netlist.getDesigns().getRoot()->getContext());
  }

  const Netlist &netlist;
  DenseMap<Net *, PortOpInterface> ports;
  DenseMap<Net *, Value> innerValues;
  /// Names added per design, which its table does not know.
  DenseMap<const InstanceGraph *, llvm::StringSet<>> addedNames;
};
} // namespace

PortOpInterface Router::createPort(Net &net) {
  UnitNetlist &unit = net.getUnit();
  InstanceGraphNode *node = unit.getNode();
  const InstanceGraph &graph = unit.getGraph();
  NetRoute route = net.getRoute();
  // `<unit>.<step>.<port>`: the first step from the unit and the port,
  // so that a name stays short whatever the path's length.
  StringRef step = route.parents ? StringRef("parent")
                                 : netlist.getHead(route.chain).getValue();
  std::string base = (node->getInnerName().getValue() + "." + step + "." +
                      netlist.getPortName(route.chain).getValue())
                         .str();
  MLIRContext *context = node->getUnit()->getContext();
  llvm::StringSet<> &added = addedNames[&graph];
  std::string name = base;
  for (unsigned suffix = 1; added.contains(name) ||
                            graph.lookupSymbol(StringAttr::get(context, name));
       ++suffix)
    name = base + "_" + std::to_string(suffix);
  added.insert(name);
  auto symbol = brell::InnerSymAttr::get(StringAttr::get(context, name));
  // A value that goes up leaves through an output; one that comes from
  // above enters through an input; a route only read is the other way.
  bool isInput = route.parents ? !net.isWritten() : net.isWritten();
  OpBuilder builder = atEnd(node);
  Location loc = getLoc(net);
  Type type = net.getDataType();
  if (isInput)
    return InputPortOp::create(builder, loc, symbol, type, StringAttr());
  return OutputPortOp::create(builder, loc, symbol, type, StringAttr());
}

Value Router::getInnerValue(Net &net, OpBuilder *at) {
  Value &value = innerValues[&net];
  if (value)
    return value;
  if (net.isOwn())
    return value = net.getPort() ? net.getPort().getPort() : Value();
  InstanceRecord *record = net.getInstance();
  if (!record)
    return Value();
  PortOpInterface port = net.getPort();
  if (!net.isChildPort()) {
    InstanceGraphNode *target = netlist.getTarget(record);
    const UnitNetlist *inner = target ? netlist.lookup(target) : nullptr;
    Net *rest = inner
                    ? inner->lookup({0, netlist.getRest(net.getRoute().chain)})
                    : nullptr;
    port = rest ? ports.lookup(rest) : PortOpInterface();
  }
  if (!port)
    return Value();
  OpBuilder end = atEnd(net.getUnit().getNode());
  return value = GetPortOp::create(at ? *at : end, getLoc(net),
                                   record->getInstance()->getResult(0), port);
}

Value Router::getValue(Net &net) {
  if (net.getRoute().parents) {
    PortOpInterface port = ports.lookup(&net);
    return port ? port.getPort() : Value();
  }
  return getInnerValue(net);
}

void Router::connect(OpBuilder &builder, Location loc, Value from, Value to) {
  Value value = PortReadOp::create(builder, loc, from);
  PortWriteOp::create(builder, loc, to, value);
}

void Router::run() {
  // The nets to route, in the netlist's order: unit by unit, design by
  // design.
  SmallVector<Net *> routed;
  for (const auto &graph : netlist.getDesigns().getGraphs()) {
    auto visit = [&](InstanceGraphNode *node) {
      if (const UnitNetlist *unit = netlist.lookup(node))
        for (Net *net : unit->getNets())
          if (net->isStructural() && net->isRoutedPort() &&
              !node->isDesignBody() && net->getDataType())
            routed.push_back(net);
    };
    for (InstanceGraphNode *node : graph->getNodes())
      visit(node);
  }
  for (Net *net : routed)
    ports[net] = createPort(*net);

  for (Net *net : routed) {
    PortOpInterface port = ports.lookup(net);
    Location loc = getLoc(*net);
    if (net->isFromAbove()) {
      // Inside the unit, right after the port: the port and what it
      // carries, one way or the other.
      OpBuilder builder(port->getContext());
      builder.setInsertionPointAfter(port);
      Value inner = getInnerValue(*net, &builder);
      if (!inner)
        continue;
      if (net->isWritten())
        connect(builder, loc, port.getPort(), inner);
      else
        connect(builder, loc, inner, port.getPort());
      continue;
    }
    // Up: every placement connects the port to what the rest of the path
    // reaches from the unit holding it.
    NetRoute route = net->getRoute();
    for (InstanceRecord *use :
         netlist.getPlacements(net->getUnit().getNode())) {
      InstanceGraphNode *holder = use->getParent();
      const UnitNetlist *outerUnit = netlist.lookup(holder);
      Net *outer = outerUnit
                       ? outerUnit->lookup({route.parents - 1, route.chain})
                       : nullptr;
      Value outerValue = outer ? getValue(*outer) : Value();
      if (!outerValue)
        continue;
      OpBuilder builder = atEnd(holder);
      Value placed = GetPortOp::create(builder, loc,
                                       use->getInstance()->getResult(0), port);
      if (net->isWritten())
        connect(builder, loc, placed, outerValue);
      else
        connect(builder, loc, outerValue, placed);
    }
  }
}

LogicalResult vantric::ostrel::routePaths(ModuleOp module,
                                          const Netlist &netlist) {
  // Every fault of a path that routing would follow, before anything
  // changes.
  bool failedAny = false;
  DenseSet<Operation *> reportedPaths;
  for (const RouteFault &fault : netlist.getRouteFaults()) {
    if (!isStructural(fault.access) || !reportedPaths.insert(fault.path).second)
      continue;
    for (const RouteFault *each : netlist.getRouteFaults(fault.path)) {
      InFlightDiagnostic diag = emitError(each->path->getLoc())
                                << each->message;
      if (each->noteAt)
        diag.attachNote(each->noteAt->getLoc()) << each->note;
    }
    failedAny = true;
  }
  if (failedAny)
    return failure();
  if (!netlist.needsRouting())
    return success();

  // The accesses to replace, collected before the IR changes.
  SmallVector<std::pair<GetPortOp, Net *>> accesses;
  for (const auto &graph : netlist.getDesigns().getGraphs())
    for (InstanceGraphNode *node : graph->getNodes())
      if (const UnitNetlist *unit = netlist.lookup(node))
        for (Net *net : unit->getNets())
          for (GetPortOp access : net->getAccesses())
            if (isRouted(netlist, access))
              accesses.push_back({access, net});

  Router router(netlist);
  router.run();
  for (auto [access, net] : accesses) {
    Value value = router.getValue(*net);
    if (!value)
      continue;
    auto path = access.getScope().getDefiningOp<PathOp>();
    access.getResult().replaceAllUsesWith(value);
    access.erase();
    if (path && path->use_empty())
      path.erase();
  }
  return success();
}

namespace {
struct RoutePathsPass
    : public OptionCheckedPass<
          RoutePathsPass,
          vantric::ostrel::impl::RoutePathsBase<RoutePathsPass>> {
  using OptionCheckedPass::OptionCheckedPass;

  void runOnOperation() override {
    auto &netlist = getAnalysis<Netlist>();
    bool routes = netlist.needsRouting();
    if (failed(routePaths(getOperation(), netlist)))
      return signalPassFailure();
    if (!routes)
      markAllAnalysesPreserved();
  }
};
} // namespace
