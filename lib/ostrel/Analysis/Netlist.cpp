//===- Netlist.cpp - The elaborated connections of a module ---------------===//

#include "ostrel/Analysis/Netlist.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/StringSet.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// `@name` for a diagnostic.
static std::string atName(StringAttr name) {
  return ("@" + (name ? name.getValue() : StringRef())).str();
}

//===----------------------------------------------------------------------===//
// Net and UnitNetlist
//===----------------------------------------------------------------------===//

Net *UnitNetlist::lookup(NetRoute route) const {
  // Only looks: a route without a net gives null, where Netlist::getNet() would create one.
  return byRoute.lookup({route.parents, route.chain});
}

//===----------------------------------------------------------------------===//
// Building
//===----------------------------------------------------------------------===//

Netlist::Netlist(Operation *root)
    : ownDesigns(std::make_unique<DesignGraphs>(root)),
      designs(ownDesigns.get()) {
  build();
}

// The graphs belong to `manager` here, so the netlist must not be used once that analysis is
// dropped; the other constructor owns its graphs through `ownDesigns`.
Netlist::Netlist(Operation *root, AnalysisManager &manager)
    : designs(&manager.getAnalysis<DesignGraphs>()) {
  (void)root;
  build();
}

// Gives equal chains one id, so that routes can be compared and hashed by number. A chain is built
// from its port backwards: `a.b.p` is intern(a, intern(b, intern(p, 0))) and shares its tail with
// `b.p`.
NetChain Netlist::intern(StringAttr head, NetChain rest) {
  auto [it, inserted] = chainIds.try_emplace({head, rest}, 0);
  if (!inserted)
    return it->second;
  ChainLink link;
  link.head = head;
  link.rest = rest;
  // Length and port are copied from the tail instead of being walked for: `p`, `b.p` and `a.b.p`
  // have lengths 1, 2 and 3, and `p` as their port.
  link.length = rest ? chains[rest].length + 1 : 1;
  link.port = rest ? chains[rest].port : head;
  // The id is the index the link is about to take, so it must be read before the push. The first
  // id is 1, because build() has put an empty link at 0.
  it->second = chains.size();
  chains.push_back(link);
  return it->second;
}

// `units` and the nets keep pointers into `unitStorage`, so its elements must keep their addresses
// as it grows. A new unit takes its graph from `graphOf`, which build() therefore fills before it
// collects.
UnitNetlist &Netlist::getUnit(InstanceGraphNode *node) {
  UnitNetlist *&unit = units[node];
  if (!unit) {
    unit = &unitStorage.emplace_back();
    unit->node = node;
    unit->graph = graphOf.lookup(node);
  }
  return *unit;
}

// There is one net for each pair of unit and route, made on the first request. Its port and
// instance are resolved then and not again, so resolveTargets() must have run.
Net &Netlist::getNet(UnitNetlist &unit, NetRoute route) {
  Net *&net = unit.byRoute[{route.parents, route.chain}];
  if (net)
    return *net;
  net = &netStorage.emplace_back();
  net->unit = &unit;
  net->route = route;
  net->length = route.chain ? getLength(route.chain) : 0;
  unit.nets.push_back(net);
  // With a parent step the route starts in whichever unit holds this one, which can differ between
  // placements, so no single port or instance is looked up.
  if (route.parents == 0 && route.chain) {
    StringAttr head = getHead(route.chain);
    if (getLength(route.chain) == 1) {
      net->port = dyn_cast_or_null<PortOpInterface>(
          unit.graph ? unit.graph->lookupSymbol(head) : nullptr);
      // The lookup goes through the graph and not the unit, so a port that another unit declares
      // must be turned down.
      if (net->port && net->port->getParentOp() != unit.node->getUnit())
        net->port = nullptr;
    } else {
      // A longer chain begins with a child instance. Only `i.p` finds its port here; for `i.j.p`
      // propagate() hands the rest, `j.p`, to the unit of `i`.
      net->instance = lookupChildInstance(unit.node, head);
      InstanceGraphNode *target =
          net->instance ? getTarget(net->instance) : nullptr;
      const InstanceGraph *targetGraph = target ? getGraphOf(target) : nullptr;
      if (targetGraph && net->length == 2)
        net->port = dyn_cast_or_null<PortOpInterface>(
            targetGraph->lookupSymbol(getPortName(route.chain)));
      if (net->port && net->port->getParentOp() != target->getUnit())
        net->port = nullptr;
    }
  }
  return *net;
}

// Each flag rises once, and the net is queued only then, so a net enters `pending` at most three
// times. This bounds the work of propagate().
void Netlist::mark(Net &net, Mark what) {
  bool &flag = what == Mark::Written  ? net.written
               : what == Mark::Driven ? net.driven
                                      : net.read;
  if (flag)
    return;
  flag = true;
  pending.push_back({&net, what});
  // A structural write is a write.
  if (what == Mark::Driven)
    mark(net, Mark::Written);
}

// Takes either an access or the reference a port declares, and creates nothing. Another result of
// a port operation, or a name that was not interned, gives null.
Net *Netlist::lookup(Value portRef) const {
  Operation *def = portRef ? portRef.getDefiningOp() : nullptr;
  if (auto access = dyn_cast_or_null<GetPortOp>(def))
    return lookup(access);
  auto port = dyn_cast_or_null<PortOpInterface>(def);
  if (!port || port.getPort() != portRef)
    return nullptr;
  InstanceGraphNode *node = designs->lookup(def->getParentOp());
  const UnitNetlist *unit = node ? lookup(node) : nullptr;
  NetChain chain = lookupChain(brell::InnerSymbolTable::getInnerSymbol(def), 0);
  return unit && chain ? unit->lookup({0, chain}) : nullptr;
}

InstanceRecord *Netlist::lookupChildInstance(InstanceGraphNode *node,
                                             StringAttr name) const {
  const InstanceGraph *graph = getGraphOf(node);
  if (!graph || !name)
    return nullptr;
  InstanceRecord *record = graph->lookupInstance(graph->lookupSymbol(name));
  // The symbol is looked up in the whole graph, so the record can belong to another unit; only a
  // direct child of `node` is returned.
  return record && record->getParent() == node ? record : nullptr;
}

ArrayRef<InstanceRecord *>
Netlist::getPlacements(InstanceGraphNode *unit) const {
  auto it = placements.find(unit);
  return it == placements.end() ? ArrayRef<InstanceRecord *>()
                                : ArrayRef<InstanceRecord *>(it->second);
}

// The steps depend on each other: `graphOf` serves the lookups, targets and placements serve
// getNet() and checkRoute(), and the units are all collected before a mark moves between them.
void Netlist::build() {
  // Chain 0 is kept for "no chain", so that a NetChain can be tested like a pointer.
  chains.emplace_back();
  for (const auto &graph : designs->getGraphs()) {
    graphOf[graph->getDesignNode()] = graph.get();
    for (InstanceGraphNode *node : graph->getNodes())
      graphOf[node] = graph.get();
  }
  resolveTargets();
  findRoots();
  for (const auto &graph : designs->getGraphs()) {
    collectUnit(graph->getDesignNode(), *graph);
    for (InstanceGraphNode *node : graph->getNodes())
      collectUnit(node, *graph);
  }
  propagate();
  // Faults are recorded while units are collected, so the list is complete here and positions in
  // it can be kept.
  for (auto [index, fault] : llvm::enumerate(faults))
    faultsByPath[fault.path].push_back(index);
}

// Several accesses can use one path and record the same fault each time. Message and note together
// decide what is a repeat, and the first is kept. The pointers lead into `faults`.
SmallVector<const RouteFault *> Netlist::getRouteFaults(PathOp path) const {
  SmallVector<const RouteFault *> result;
  auto it = faultsByPath.find(path);
  if (it == faultsByPath.end())
    return result;
  llvm::StringSet<> seen;
  for (unsigned index : it->second)
    if (seen.insert(faults[index].message + "\n" + faults[index].note).second)
      result.push_back(&faults[index]);
  return result;
}

void Netlist::resolveTargets() {
  for (const auto &graph : designs->getGraphs())
    for (InstanceRecord *record : graph->getInstances()) {
      InstanceGraphNode *target = record->getTarget();
      // A unit of another design of the module is a placement all the
      // same: the instance resolves it through the namespace.
      if (!target)
        target = designs->lookup(
            record->getInstance().getReferencedModule(graph->getNamespace()));
      if (!target)
        continue;
      targets[record] = target;
      placements[target].push_back(record);
    }
}

void Netlist::findRoots() {
  for (const auto &graph : designs->getGraphs()) {
    ArrayRef<InstanceGraphNode *> topLevel = graph->getTopLevelContainers();
    if (!topLevel.empty()) {
      llvm::append_range(roots, topLevel);
      continue;
    }
    // A design without a top-level container has as roots the units that
    // none of its own units instantiates.
    for (InstanceGraphNode *node : graph->getNodes())
      if (llvm::none_of(node->getUses(), [](InstanceRecord *use) {
            // An instance in the design body does not stop a unit from being a root; only a use
            // inside a unit does.
            return !use->getParent()->isDesignBody();
          }))
        roots.push_back(node);
  }
}

// Returns each reached unit once, after the units it instantiates: if `top` holds `a` and `b`, and
// `a` holds `b`, the order from `top` is b, a, top. A recursive hierarchy has no such order and
// fails.
FailureOr<SmallVector<InstanceGraphNode *>>
Netlist::getReachedUnits(ArrayRef<InstanceGraphNode *> from) const {
  SmallVector<InstanceGraphNode *> order;
  DenseSet<InstanceGraphNode *> seen, onStack;
  // An explicit stack: a hierarchy thousands of levels deep is no deeper on
  // the machine stack than a flat one.
  SmallVector<std::pair<InstanceGraphNode *, unsigned>> stack;
  for (InstanceGraphNode *root : from) {
    if (!seen.insert(root).second)
      continue;
    stack.push_back({root, 0});
    onStack.insert(root);
    while (!stack.empty()) {
      // These refer into the stack: `next` is advanced in place, so the scan resumes where it
      // stopped. The push below can leave both dangling, hence the `continue` right after it.
      auto &[node, next] = stack.back();
      ArrayRef<InstanceRecord *> instances = node->getInstances();
      InstanceGraphNode *child = nullptr;
      while (next < instances.size() && !child) {
        InstanceGraphNode *target = getTarget(instances[next++]);
        // This test has to precede the one on `seen`: a unit on the stack has been seen as well,
        // and a cycle would otherwise pass as a unit already finished.
        if (target && onStack.contains(target))
          return failure();
        if (target && seen.insert(target).second)
          child = target;
      }
      if (child) {
        stack.push_back({child, 0});
        onStack.insert(child);
        continue;
      }
      order.push_back(node);
      onStack.erase(node);
      stack.pop_back();
    }
  }
  return order;
}

/// Whether `op` stands directly in the body of a unit (structure), not in
/// a method or block.
static bool isStructural(Operation *op) {
  return isa_and_nonnull<ScopeOpInterface>(op->getParentOp());
}

void Netlist::collectUnit(InstanceGraphNode *node, const InstanceGraph &graph) {
  Operation *unitOp = node->getUnit();
  if (!unitOp)
    return;
  UnitNetlist &unit = getUnit(node);
  // The net of a port reference used in this unit: a declaration of the
  // unit's own, or an access; null for any other reference (a method's
  // argument), which says nothing about what it reaches.
  auto netOf = [&](Value ref) -> Net * {
    Operation *def = ref.getDefiningOp();
    if (!def)
      return nullptr;
    if (auto access = dyn_cast<GetPortOp>(def))
      return accessNets.lookup(access);
    if (auto port = dyn_cast<PortOpInterface>(def)) {
      StringAttr name = brell::InnerSymbolTable::getInnerSymbol(def);
      if (!name || def->getParentOp() != unitOp || port.getPort() != ref)
        return nullptr;
      Net &net = getNet(unit, {0, intern(name, 0)});
      if (!net.dataType)
        net.dataType = port.getDataType();
      return &net;
    }
    return nullptr;
  };

  // Accesses first: a write or read may stand above the access it uses.
  SmallVector<Operation *> body;
  unitOp->walk<WalkOrder::PreOrder>([&](Operation *op) {
    // The walk visits the unit itself first, and the next test would skip it with its whole body.
    if (op == unitOp)
      return WalkResult::advance();
    // A nested unit is collected for its own node, so its accesses must not be counted here too.
    if (InstanceGraph::isUnit(op) || isa<DesignOp>(op))
      return WalkResult::skip();
    if (auto access = dyn_cast<GetPortOp>(op))
      addAccess(unit, access);
    else if (isa<PortWriteOp, PortReadOp, OutputWireOp, PortOpInterface>(op))
      body.push_back(op);
    return WalkResult::advance();
  });
  for (Operation *op : body) {
    if (auto write = dyn_cast<PortWriteOp>(op)) {
      // Unverified IR may lack the operands; such a write drives nothing.
      if (write->getNumOperands() != 2)
        continue;
      Net *net = netOf(write.getPort());
      if (!net)
        continue;
      // Only a structural write is listed as a driver. A write in a method leaves just the written
      // mark, so `written` can be set while `drivers` is empty.
      if (isStructural(write)) {
        net->drivers.push_back({NetEnd::Kind::Access, write, nullptr});
        mark(*net, Mark::Driven);
      } else {
        mark(*net, Mark::Written);
      }
    } else if (auto read = dyn_cast<PortReadOp>(op)) {
      if (read->getNumOperands() != 1)
        continue;
      if (Net *net = netOf(read.getPort())) {
        net->readers.push_back({NetEnd::Kind::Access, read, nullptr});
        mark(*net, Mark::Read);
      }
    } else if (auto wire = dyn_cast<OutputWireOp>(op)) {
      if (wire->getNumOperands() != 1 || wire->getNumResults() != 1)
        continue;
      if (Net *net = netOf(wire.getPort())) {
        net->drivers.push_back({NetEnd::Kind::WireOperand, wire, nullptr});
        mark(*net, Mark::Driven);
      }
    } else if (isa<PortOpInterface>(op) && op->getParentOp() == unitOp &&
               op->getNumResults()) {
      // Every port and wire of the unit is a net, used or not.
      (void)netOf(op->getResult(0));
    }
  }
}

void Netlist::addAccess(UnitNetlist &unit, GetPortOp access) {
  std::optional<PortAccessTarget> target = getPortAccessTarget(access);
  if (!target)
    return;
  NetChain chain = intern(target->port, 0);
  // Reversed, because a chain grows from its port: instances [a, b] and port `p` give `p`, then
  // `b.p`, then `a.b.p`.
  for (StringAttr name : llvm::reverse(target->instances))
    chain = intern(name, chain);
  Net &net =
      getNet(unit, {static_cast<unsigned>(target->parents.size()), chain});
  net.accesses.push_back(access);
  accessNets[access] = &net;
  if (!net.origin)
    net.origin = access;
  if (!net.dataType)
    if (auto type = dyn_cast<PortRefType>(access.getType()))
      net.dataType = type.getPortType();
  bool structural = isStructural(access);
  auto path = access.getScope().getDefiningOp<PathOp>();
  if (structural && path && target->needsRouting()) {
    net.structural = true;
    routingNeeded = true;
  } else if (structural) {
    net.structural = true;
  }
  // Every access counts as reaching its net; one that writes marks it
  // written when its writes are collected.
  bool writes = llvm::any_of(access->getUsers(), [&](Operation *user) {
    auto write = dyn_cast<PortWriteOp>(user);
    return write && write->getNumOperands() == 2 &&
           write.getPort() == access.getResult();
  });
  // An access that no write targets is marked read even if nothing reads it; one that is written
  // leaves the read mark to its PortReadOps.
  if (!writes)
    mark(net, Mark::Read);
  if (path && target->needsRouting())
    checkRoute(access, path, unit, *target);
}

void Netlist::checkRoute(GetPortOp access, PathOp path, UnitNetlist &unit,
                         const PortAccessTarget &target) {
  // Every placement each parent step climbs through must be held where the
  // step says, and every child step after them must name an instance of
  // the unit reached. The walk keeps its own stack and visits a unit at a
  // level once.
  DenseSet<std::pair<InstanceGraphNode *, unsigned>> visited;
  SmallVector<std::pair<InstanceGraphNode *, unsigned>> stack{{unit.node, 0}};
  visited.insert({unit.node, 0});
  while (!stack.empty()) {
    auto [node, level] = stack.pop_back_val();
    if (level == target.parents.size()) {
      InstanceGraphNode *current = node;
      for (StringAttr name : target.instances) {
        InstanceRecord *record = lookupChildInstance(current, name);
        InstanceGraphNode *next = record ? getTarget(record) : nullptr;
        if (!next) {
          faults.push_back({access, path,
                            "cannot route the path: " + atName(name) +
                                " is not an instance in " +
                                atName(current->getInnerName()),
                            nullptr, ""});
          // The names after a missing instance have no unit to be looked up in, so one fault ends
          // this descent. Other units on the stack are still checked.
          break;
        }
        current = next;
      }
      continue;
    }
    const ParentStep &step = target.parents[level];
    const InstanceGraph *graph = getGraphOf(node);
    // `named` is null if the step names no unit or if the name does not resolve. In the second
    // case no holder matches, so each placement is reported.
    InstanceGraphNode *named =
        step.unit && graph
            ? designs->lookup(graph->getNamespace().lookupOp(step.unit))
            : nullptr;
    ArrayRef<InstanceRecord *> uses = getPlacements(node);
    if (uses.empty() && !node->isDesignBody()) {
      faults.push_back({access, path,
                        "path step #" + std::to_string(step.index) + ": " +
                            atName(node->getInnerName()) +
                            " has no placement, so it has no parent",
                        nullptr, ""});
      continue;
    }
    for (InstanceRecord *use : uses) {
      InstanceGraphNode *holder = use->getParent();
      if (holder->isDesignBody() || (step.unit && named != holder)) {
        std::string text;
        llvm::raw_string_ostream os(text);
        os << "path step #" << step.index << ": placement "
           << atName(use->getInstanceName()) << " of "
           << atName(node->getInnerName()) << " is ";
        // A step without a unit is refused only for the design body, so the other branch has a
        // `step.unit` to name.
        if (holder->isDesignBody())
          os << "outside every unit";
        else
          os << "in " << atName(holder->getInnerName()) << ", not in "
             << atName(step.unit.getName());
        faults.push_back(
            {access, path, text, use->getInstance(), "placed here"});
        continue;
      }
      if (visited.insert({holder, level + 1}).second)
        stack.push_back({holder, level + 1});
    }
  }
}

void Netlist::propagate() {
  // A mark is carried once per net and kind: up to every placement for a
  // net with a parent step, down into the first instance's unit for a net
  // that goes through it. Marks only rise, so this ends. Only a structural
  // write makes a driver of the routed port; any write marks it written.
  while (!pending.empty()) {
    auto [net, what] = pending.pop_back_val();
    NetRoute route = net->route;
    UnitNetlist &unit = *net->unit;
    if (route.parents > 0) {
      if (unit.node->isDesignBody())
        continue;
      for (InstanceRecord *use : getPlacements(unit.node)) {
        InstanceGraphNode *holder = use->getParent();
        if (holder->isDesignBody())
          continue;
        // One parent step is used up and the chain stays: `parent.parent.a.p` in this unit becomes
        // `parent.a.p` in the holder, then `a.p` one level further up.
        Net &outer = getNet(getUnit(holder), {route.parents - 1, route.chain});
        outer.structural |= net->structural;
        if (!outer.dataType)
          outer.dataType = net->dataType;
        if (!outer.origin)
          outer.origin = net->origin;
        NetEnd end{NetEnd::Kind::Placement, use->getInstance(), net};
        // A net leaves the queue once per kind, so each placement adds its end once. A plain
        // written mark adds none, since it is no structural driver.
        if (what == Mark::Driven)
          outer.drivers.push_back(end);
        else if (what == Mark::Read)
          outer.readers.push_back(end);
        mark(outer, what);
      }
      continue;
    }
    // `p` belongs to the unit itself, and getNet() has already looked for the child's port of
    // `i.p`. Only `i.j.p` and longer chains go on below.
    if (!route.chain || net->length < 3)
      continue;
    InstanceRecord *record = net->instance;
    InstanceGraphNode *target = record ? getTarget(record) : nullptr;
    if (!target)
      continue;
    // Dropping the head turns `i.j.p` into `j.p` in the unit of `i`, where the length of 2 ends
    // the descent.
    Net &inner = getNet(getUnit(target), {0, getRest(route.chain)});
    inner.structural |= net->structural;
    if (!inner.dataType)
      inner.dataType = net->dataType;
    if (!inner.origin)
      inner.origin = net->origin;
    if (!llvm::is_contained(inner.aboveSources, net))
      inner.aboveSources.push_back(net);
    inner.fromAbove = true;
    // One routed port, however many units above connect it.
    NetEnd end{NetEnd::Kind::Above, record->getInstance(), net};
    auto hasAbove = [](ArrayRef<NetEnd> ends) {
      return llvm::any_of(
          ends, [](const NetEnd &e) { return e.kind == NetEnd::Kind::Above; });
    };
    if (what == Mark::Driven && !hasAbove(inner.drivers))
      inner.drivers.push_back(end);
    else if (what == Mark::Read && !hasAbove(inner.readers))
      inner.readers.push_back(end);
    mark(inner, what);
  }
}

//===----------------------------------------------------------------------===//
// Names
//===----------------------------------------------------------------------===//

std::string Netlist::getDisplayName(unsigned parents, StringAttr head,
                                    NetChain rest) const {
  // Two parents, head `a` and rest `b.p` give "@parent.parent.a.b.p". The head is passed apart
  // from the rest, so the name need not have been interned as a whole.
  std::string text = "@";
  for (unsigned i = 0; i != parents; ++i)
    text += "parent.";
  if (head)
    text += head.getValue();
  for (NetChain chain = rest; chain; chain = getRest(chain))
    (text += ".") += getHead(chain).getValue();
  return text;
}

std::string Netlist::getDisplayName(NetRoute route) const {
  if (!route.chain)
    return getDisplayName(route.parents, StringAttr(), 0);
  return getDisplayName(route.parents, getHead(route.chain),
                        getRest(route.chain));
}
