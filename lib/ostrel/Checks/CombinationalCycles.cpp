//===- CombinationalCycles.cpp - Loops that no register breaks ------------===//
//
// Each unit's connections directly in its body form a graph from what
// drives to what it drives; the ports of its instances are joined by a
// summary of each instantiated unit (which of its boundary ports reach
// which), made children first, so a cycle through many levels is found in
// the unit where it closes, in time linear in the design. The nets are
// the netlist's, so a port reached through a path is the same node however
// the path spells it.
//
//===----------------------------------------------------------------------===//

#include "CheckContext.h"

#include "ostrel/IR/OstrelQueries.h"

#include "quon/QuonDialect.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SCCIterator.h"

#include <deque>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

/// Whether `op` is a register: its result takes its data operand at a clock
/// edge, so no combinational path runs through it.
static bool isRegister(Operation *op) { return isa<quon::RegOp>(op); }

namespace {
/// A port as one unit's connections name it: `parents` levels up, then
/// `head` and the chain `rest` after it. A netlist route (p, c) is (p, the
/// head of c, the rest of c); the same port seen from the unit holding a
/// placement `i` is one level less up, or `i` put in front.
struct Signal {
  unsigned parents = 0;
  StringAttr head;
  NetChain rest = 0;

  bool operator==(const Signal &other) const {
    return parents == other.parents && head == other.head && rest == other.rest;
  }
};
} // namespace

namespace llvm {
template <> struct DenseMapInfo<Signal> {
  static Signal getEmptyKey() {
    return {~0u, DenseMapInfo<StringAttr>::getEmptyKey(), 0};
  }
  static Signal getTombstoneKey() {
    return {~0u - 1, DenseMapInfo<StringAttr>::getTombstoneKey(), 0};
  }
  static unsigned getHashValue(const Signal &signal) {
    return llvm::hash_combine(signal.parents, signal.head, signal.rest);
  }
  static bool isEqual(const Signal &a, const Signal &b) { return a == b; }
};
} // namespace llvm

namespace {
/// A value or a port (of the unit, or reached through instances and paths)
/// in the connections of one unit.
struct NetNode {
  SmallVector<NetNode *, 2> successors;
  /// For each successor, the instance whose unit's summary gave the edge;
  /// null for an edge of the unit's own body.
  SmallVector<StringAttr, 2> through;
  /// The port, for a port; null for a value.
  const Signal *signal = nullptr;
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

  NetNode *getSignal(const Signal &target) {
    auto [it, inserted] = signals.try_emplace(target, nullptr);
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
  std::deque<Signal> targets;
  DenseMap<Signal, NetNode *> signals;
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

namespace {
/// The combinational-cycle check of one design.
class CycleChecker {
public:
  explicit CycleChecker(CheckContext &context)
      : context(context), netlist(context.getNetlist()),
        graph(context.getGraph()) {}
  void run();

private:
  /// The signal of a netlist route.
  Signal getSignal(NetRoute route) const {
    return {route.parents, netlist.getHead(route.chain),
            netlist.getRest(route.chain)};
  }
  /// `signal` of a unit placed as `instance`, seen from the unit holding
  /// the placement.
  Signal fromParent(const Signal &signal, StringAttr instance) const {
    if (signal.parents)
      return {signal.parents - 1, signal.head, signal.rest};
    return {0, instance, netlist.lookupChain(signal.head, signal.rest)};
  }
  std::string getDisplayName(const Signal &signal) const {
    return netlist.getDisplayName(signal.parents, signal.head, signal.rest);
  }
  void reportCycles(InstanceGraphNode *node, UnitNet &net);
  void summarize(InstanceGraphNode *node, UnitNet &net);

  CheckContext &context;
  const Netlist &netlist;
  const InstanceGraph &graph;
  /// Per unit, pairs of its boundary (its ports, and the routed ports
  /// it gets) joined by a combinational path inside it.
  DenseMap<InstanceGraphNode *, SmallVector<std::pair<Signal, Signal>>>
      summaries;
};
} // namespace

void CycleChecker::run() {
  // Units below the units they instantiate, the design's body last.
  SmallVector<InstanceGraphNode *> unitOrder;
  for (const auto &scc : graph.getSCCs())
    llvm::append_range(unitOrder, scc);
  unitOrder.push_back(graph.getDesignNode());
  for (InstanceGraphNode *node : unitOrder) {
    Block *body = getNodeBody(node);
    if (!body)
      continue;
    if (!node->isDesignBody())
      ++context.getStats().units;
    UnitNet net;
    Operation *unitOp = node->getUnit();
    auto signalOf = [&](Value ref) -> NetNode * {
      Operation *def = ref.getDefiningOp();
      if (isa_and_nonnull<PortOpInterface>(def) &&
          def->getParentOp() == unitOp) {
        StringAttr name = innerName(def);
        return name ? net.getSignal({0, name, 0}) : nullptr;
      }
      auto access = dyn_cast_or_null<GetPortOp>(def);
      Net *reached = access ? netlist.lookup(access) : nullptr;
      return reached ? net.getSignal(getSignal(reached->getRoute())) : nullptr;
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
      auto it = summaries.find(target);
      if (it == summaries.end())
        continue;
      for (auto &[from, to] : it->second)
        UnitNet::connect(net.getSignal(fromParent(from, name)),
                         net.getSignal(fromParent(to, name)), name);
    }

    reportCycles(node, net);
    if (!node->getUses().empty())
      summarize(node, net);
  }
}

void CycleChecker::summarize(InstanceGraphNode *node, UnitNet &net) {
  SmallVector<NetNode *> boundary;
  auto markBoundary = [&](const Signal &signal) {
    auto it = net.signals.find(signal);
    if (it != net.signals.end() && !it->second->boundary) {
      it->second->boundary = true;
      boundary.push_back(it->second);
    }
  };
  for (PortOpInterface port : getPorts(cast<ScopeOpInterface>(node->getUnit())))
    if (!port.isWire())
      if (StringAttr name = innerName(port))
        markBoundary({0, name, 0});
  if (const UnitNetlist *unit = netlist.lookup(node))
    for (Net *reached : unit->getNets())
      if (reached->isRoutedPort())
        markBoundary(getSignal(reached->getRoute()));

  // A walk from each boundary port stops at the next one: the holder joins
  // the summary's pairs end to end, so longer walks add nothing.
  SmallVector<std::pair<Signal, Signal>> &summary = summaries[node];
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
          summary.emplace_back(*from->signal, *next->signal);
        else
          stack.push_back(next);
      }
    }
  }
}

void CycleChecker::reportCycles(InstanceGraphNode *node, UnitNet &net) {
  for (NetNode &member : net.nodes)
    net.entry.successors.push_back(&member);
  for (auto it = llvm::scc_begin(&net); !it.isAtEnd(); ++it) {
    const std::vector<NetNode *> &scc = *it;
    if (scc.front() == &net.entry)
      continue;
    if (scc.size() == 1 &&
        !llvm::is_contained(scc.front()->successors, scc.front()))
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
          [&](NetNode *member) { os << getDisplayName(*member->signal); },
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
      InstanceRecord *record = netlist.lookupChildInstance(node, name);
      if (record &&
          (!firstRecord || record->getIndex() < firstRecord->getIndex()))
        firstRecord = record;
    }
    if (!anchor && firstRecord)
      anchor = firstRecord->getInstance();
    if (!anchor && !walk.empty() && walk.front()->value)
      anchor = walk.front()->value.getDefiningOp();
    InFlightDiagnostic diag = context.report(anchor ? anchor : node->getUnit());
    diag << "combinational cycle: " << text;
    for (PortWriteOp write : cycleWrites)
      diag.attachNote(write.getLoc()) << "on the cycle";
  }
}

void checks::checkCombinationalCycles(CheckContext &context) {
  CycleChecker(context).run();
}
