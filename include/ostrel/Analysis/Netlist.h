//===- Netlist.h - The elaborated connections of a module -------*- C++ -*-===//
//
// The hardware meaning of every design under a module, worked out once:
// for every unit its nets (its own ports and wires, the ports of the
// instances it holds, and the ports that paths reach, routed through the
// units along the way), what drives each net and what reads it, and the
// instance tree under the roots. The design checks, path routing, the
// export, the removal of unused units and the language server all read it,
// so they agree on who drives what.
//
// A path is elaborated as routing makes it hardware. An access from `@U`
// through the instances `@a`, `@b` to a port `@p` is a net of `@U` (the
// routed port of `@a`), driven or read by the access; the unit of `@a`
// gets the net `@b.p` "from above", which its routed port drives or reads.
// An access with a parent step is a net of `@U` (a routed port of `@U`
// itself), and at every placement of `@U` the holder gets the rest of the
// path as a net of its own, driven or read through that placement. So a
// net written through a path and through an instance has two drivers, in
// the unit where they meet.
//
// Routes are interned: a chain of instance names ending in a port is one
// number, made from its first name and the number of the rest, so a route
// costs the same to store, compare and extend whatever the path's length.
// Building is linear in the size of the module and in the nets routing
// would add; no recursion's depth depends on the input.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_ANALYSIS_NETLIST_H
#define OSTREL_ANALYSIS_NETLIST_H

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/Analysis/PortAccess.h"
#include "ostrel/IR/OstrelOps.h"

#include "mlir/Pass/AnalysisManager.h"

#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/SmallVector.h"

#include <deque>
#include <memory>
#include <string>

namespace vantric::ostrel {

/// An interned chain of names: instances, outermost first, then a port.
/// 0 is the empty chain.
using NetChain = unsigned;

/// Where a net is, seen from its unit: `parents` levels up through the
/// unit's placements, then down `chain` to a port.
struct NetRoute {
  unsigned parents = 0;
  NetChain chain = 0;

  bool operator==(const NetRoute &other) const {
    return parents == other.parents && chain == other.chain;
  }
};

class Net;
class UnitNetlist;

/// Something that drives or reads a net.
struct NetEnd {
  enum class Kind {
    /// An `ostrel.port.write` (driver) or `ostrel.port.read` (reader) in
    /// the unit, through the net's reference; `op` is it.
    Access,
    /// The operand of an `ostrel.wire.output`; `op` is the wire.
    WireOperand,
    /// The routed port of a unit placed below: `op` is the placement,
    /// `other` the net in the placed unit whose value goes up (a driver) or
    /// that takes this net's value down (a reader).
    Placement,
    /// The unit's own routed port, connected above: `other` is the first
    /// net of a unit above that drives (or reads) it. However many
    /// placements connect it, it is one port, so one driver.
    Above,
  };
  Kind kind;
  mlir::Operation *op = nullptr;
  Net *other = nullptr;
};

/// One net of a unit.
class Net {
public:
  UnitNetlist &getUnit() const { return *unit; }
  NetRoute getRoute() const { return route; }

  /// A port or wire of the unit itself.
  bool isOwn() const { return route.parents == 0 && length == 1; }
  /// The port of an instance held in the unit.
  bool isChildPort() const { return route.parents == 0 && length == 2; }
  /// The number of names in the route's chain.
  unsigned getChainLength() const { return length; }
  /// Whether the unit gets a port for this net when paths are routed: the
  /// net goes up through its placements (a parent step), or comes from a
  /// unit above.
  bool isRoutedPort() const { return route.parents > 0 || fromAbove; }
  /// Whether units above reach this net through the unit's routed port.
  bool isFromAbove() const { return fromAbove; }
  /// Whether some access that reaches it stands directly in a unit's body
  /// (structure, which routing connects), not in a method or block.
  bool isStructural() const { return structural; }

  /// The port or wire the net ends at, in the unit it belongs to: the
  /// unit's own for `isOwn`, the instantiated unit's for `isChildPort`;
  /// null for other nets and for names that resolve to none.
  PortOpInterface getPort() const { return port; }
  /// For a net that goes down (a child port, or a route through an
  /// instance), the first instance; null otherwise.
  InstanceRecord *getInstance() const { return instance; }

  /// The drivers: structural writes, an output wire's operand, routed
  /// ports of placements below and the routed port from above, in the order
  /// they were found. An input port's placement and a child's output are
  /// not listed: the port's kind says so.
  llvm::ArrayRef<NetEnd> getDrivers() const { return drivers; }
  /// The readers, likewise (reads anywhere in the unit).
  llvm::ArrayRef<NetEnd> getReaders() const { return readers; }
  /// Whether any write reaches it, structural or not (a write in a method
  /// counts), directly or through a route.
  bool isWritten() const { return written; }
  /// Whether a structural write reaches it, directly or through a route.
  bool isDriven() const { return driven; }
  /// Whether any access reaches it without writing it.
  bool isRead() const { return read; }
  /// The nets of units above that reach this one through its routed port,
  /// for a net from above.
  llvm::ArrayRef<Net *> getAboveSources() const { return aboveSources; }
  /// The type of the values the net carries, as its first access or its
  /// port says; null when unknown.
  mlir::Type getDataType() const { return dataType; }
  /// The first access whose route made the net: one of its own, or the
  /// access in another unit that its route comes from.
  GetPortOp getOrigin() const { return origin; }
  /// The port accesses in the unit that reach this net.
  llvm::ArrayRef<GetPortOp> getAccesses() const { return accesses; }

private:
  friend class Netlist;
  UnitNetlist *unit = nullptr;
  NetRoute route;
  unsigned length = 0;
  mlir::Type dataType;
  GetPortOp origin;
  PortOpInterface port;
  InstanceRecord *instance = nullptr;
  bool fromAbove = false, structural = false, written = false, read = false;
  bool driven = false;
  llvm::SmallVector<NetEnd, 1> drivers;
  llvm::SmallVector<NetEnd, 1> readers;
  llvm::SmallVector<Net *, 0> aboveSources;
  llvm::SmallVector<GetPortOp, 1> accesses;
};

/// The nets of one unit, or of a design's body outside every unit.
class UnitNetlist {
public:
  InstanceGraphNode *getNode() const { return node; }
  const InstanceGraph &getGraph() const { return *graph; }
  /// The nets in the order they were found.
  llvm::ArrayRef<Net *> getNets() const { return nets; }
  /// The net of `route`, or null.
  Net *lookup(NetRoute route) const;

private:
  friend class Netlist;
  InstanceGraphNode *node = nullptr;
  const InstanceGraph *graph = nullptr;
  llvm::SmallVector<Net *> nets;
  llvm::DenseMap<std::pair<unsigned, unsigned>, Net *> byRoute;
};

/// A path that cannot be followed: at a placement of a unit it climbs from,
/// or at a child step from a unit it reached. The text is the finding.
struct RouteFault {
  GetPortOp access;
  PathOp path;
  std::string message;
  /// Where a note points (the placement), or null.
  mlir::Operation *noteAt = nullptr;
  std::string note;
};

/// The elaborated connections of every design under an operation.
class Netlist {
public:
  /// Builds the netlist of every design under `root`, with graphs of its
  /// own.
  explicit Netlist(mlir::Operation *root);
  /// The analysis form: the graphs come from the manager.
  Netlist(mlir::Operation *root, mlir::AnalysisManager &manager);
  Netlist(const Netlist &) = delete;
  Netlist &operator=(const Netlist &) = delete;

  const DesignGraphs &getDesigns() const { return *designs; }

  /// The unit an instance places, in whichever design of the module; null
  /// when its target resolves to no unit of the kind it places.
  InstanceGraphNode *getTarget(const InstanceRecord *record) const {
    return targets.lookup(record);
  }
  /// The placements of `unit` in every design, in design and text order.
  llvm::ArrayRef<InstanceRecord *> getPlacements(InstanceGraphNode *unit) const;
  /// The graph a unit belongs to.
  const InstanceGraph *getGraphOf(InstanceGraphNode *node) const {
    return graphOf.lookup(node);
  }
  /// The instance called `name` held in `node`, or null.
  InstanceRecord *lookupChildInstance(InstanceGraphNode *node,
                                      mlir::StringAttr name) const;

  /// The roots, in text order: every design's top-level containers, or,
  /// in a design without one, its units that no unit of that design
  /// instantiates.
  llvm::ArrayRef<InstanceGraphNode *> getRoots() const { return roots; }
  /// The units `roots` reach through instances, children before parents,
  /// each once, in the order a depth-first walk from the roots in order
  /// meets them; fails when a reached unit instantiates itself, directly or
  /// not.
  mlir::FailureOr<llvm::SmallVector<InstanceGraphNode *>>
  getReachedUnits(llvm::ArrayRef<InstanceGraphNode *> roots) const;

  /// The nets of a unit, or of a design's body node; null for a node with
  /// no net.
  const UnitNetlist *lookup(InstanceGraphNode *node) const {
    return units.lookup(node);
  }
  /// The net an `ostrel.get_port` reaches, in the unit it stands in.
  Net *lookup(GetPortOp access) const { return accessNets.lookup(access); }
  /// The net a port reference reaches: an access's result, or a port's or
  /// wire's own reference; null for any other value.
  Net *lookup(mlir::Value portRef) const;
  /// Whether any structural access takes routing.
  bool needsRouting() const { return routingNeeded; }
  /// Every path that cannot be followed, in the order of the accesses.
  llvm::ArrayRef<RouteFault> getRouteFaults() const { return faults; }
  /// Those of one path, each text once, in the order they were found.
  llvm::SmallVector<const RouteFault *> getRouteFaults(PathOp path) const;

  /// The chain's first name, and the chain after it.
  mlir::StringAttr getHead(NetChain chain) const { return chains[chain].head; }
  NetChain getRest(NetChain chain) const { return chains[chain].rest; }
  /// The number of names in the chain.
  unsigned getLength(NetChain chain) const { return chains[chain].length; }
  /// The chain's last name: the port.
  mlir::StringAttr getPortName(NetChain chain) const {
    return chains[chain].port;
  }
  /// The chain `head` followed by `rest`, when it has been made; 0 when
  /// not (a caller that needs a new one keys by the pair).
  NetChain lookupChain(mlir::StringAttr head, NetChain rest) const {
    return chainIds.lookup({head, rest});
  }
  /// `@a.b.port` (a parent step written `parent`), as findings name nets.
  std::string getDisplayName(NetRoute route) const;
  std::string getDisplayName(unsigned parents, mlir::StringAttr head,
                             NetChain rest) const;

  /// Whether the analysis stays valid: it reads the whole module.
  bool isInvalidated(const mlir::AnalysisManager::PreservedAnalyses &pa) {
    return !pa.isPreserved<Netlist>();
  }

private:
  struct ChainLink {
    mlir::StringAttr head;
    NetChain rest = 0;
    unsigned length = 0;
    mlir::StringAttr port;
  };

  void build();
  void resolveTargets();
  void findRoots();
  void collectUnit(InstanceGraphNode *node, const InstanceGraph &graph);
  void addAccess(UnitNetlist &unit, GetPortOp access);
  void checkRoute(GetPortOp access, PathOp path, UnitNetlist &unit,
                  const PortAccessTarget &target);
  void propagate();
  NetChain intern(mlir::StringAttr head, NetChain rest);
  UnitNetlist &getUnit(InstanceGraphNode *node);
  Net &getNet(UnitNetlist &unit, NetRoute route);
  /// What a mark says of a net, carried along its routes.
  enum class Mark { Written, Driven, Read };
  void mark(Net &net, Mark what);

  std::unique_ptr<DesignGraphs> ownDesigns;
  const DesignGraphs *designs = nullptr;
  llvm::DenseMap<const InstanceRecord *, InstanceGraphNode *> targets;
  llvm::DenseMap<InstanceGraphNode *, llvm::SmallVector<InstanceRecord *, 2>>
      placements;
  llvm::DenseMap<InstanceGraphNode *, const InstanceGraph *> graphOf;
  llvm::SmallVector<InstanceGraphNode *> roots;

  std::deque<UnitNetlist> unitStorage;
  llvm::DenseMap<InstanceGraphNode *, UnitNetlist *> units;
  std::deque<Net> netStorage;
  llvm::DenseMap<GetPortOp, Net *> accessNets;
  /// Nets whose written or read mark is still to be carried along routes.
  llvm::SmallVector<std::pair<Net *, Mark>> pending;
  std::vector<ChainLink> chains;
  llvm::DenseMap<std::pair<mlir::StringAttr, NetChain>, NetChain> chainIds;
  llvm::SmallVector<RouteFault> faults;
  llvm::DenseMap<mlir::Operation *, llvm::SmallVector<unsigned, 1>>
      faultsByPath;
  bool routingNeeded = false;
};

} // namespace vantric::ostrel

#endif // OSTREL_ANALYSIS_NETLIST_H
