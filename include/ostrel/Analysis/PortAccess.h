//===- PortAccess.h - Where a port access leads -----------------*- C++ -*-===//
//
// The port an `ostrel.get_port` reaches, said relative to the unit the
// access stands in: so many levels up through the unit's placements, then
// down through a chain of instances, to a port. The design checks build
// their connection model on it and `ostrel-route-paths` routes by it, so
// both read a path the same way.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_ANALYSIS_PORTACCESS_H
#define OSTREL_ANALYSIS_PORTACCESS_H

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelOps.h"

#include "llvm/ADT/SmallVector.h"

#include <optional>
#include <string>

namespace vantric::ostrel {

/// A parent step that is left after a child step and the parent step after
/// it have cancelled out.
struct ParentStep {
  /// The position of the step in its path.
  unsigned index = 0;
  /// The unit the step's type names; null when opaque.
  brell::InnerRefAttr unit;
};

/// A port reached from a unit: up through `parents`, then down through the
/// instances named by `instances`, to `port`.
struct PortAccessTarget {
  /// The parent steps, first step first.
  llvm::SmallVector<ParentStep, 1> parents;
  /// Inner names of the instances, outermost first.
  llvm::SmallVector<mlir::StringAttr, 2> instances;
  /// The inner name of the port.
  mlir::StringAttr port;

  /// Whether the port is one of the unit's own.
  bool isOwn() const { return parents.empty() && instances.empty(); }
  /// Whether the port is that of an instance held in the unit itself.
  bool isDirectChild() const {
    return parents.empty() && instances.size() == 1;
  }
  /// Whether reaching the port takes routing: a parent step, or more than
  /// one instance.
  bool needsRouting() const { return !parents.empty() || instances.size() > 1; }
  /// The same port as seen from one level below (`instance` placed in the
  /// unit this target is relative to) or above (the unit holding the
  /// placement): the first parent step or instance dropped.
  PortAccessTarget dropFirst() const;
  /// The target seen from the unit holding the placement `instance` of the
  /// unit this target is relative to.
  PortAccessTarget fromParent(mlir::StringAttr instance) const;

  /// A key equal for two targets exactly when they reach the same port the
  /// same way (parent steps counted, not the units they name).
  std::string getKey() const;
  /// The key without its port part, and that part appended to such a
  /// prefix: the keys of many ports reached one way share their prefix.
  std::string getKeyPrefix() const;
  static void appendKeyPort(std::string &key, mlir::StringAttr port);
  /// `@a.b.port`, a parent step written `parent`, as the checks report it.
  std::string getDisplayName() const;
};

/// Where the scope reference `scope` and the port name `port` lead from the
/// unit holding the instance or path that produced `scope`: an instance's
/// result, or a path whose steps are all well formed. None for any other
/// scope reference (a method's argument, a path step that is no step).
std::optional<PortAccessTarget> getPortAccessTarget(mlir::Value scope,
                                                    mlir::StringAttr port);
/// The same for an `ostrel.get_port`.
std::optional<PortAccessTarget> getPortAccessTarget(GetPortOp access);

/// The body block of a unit, or of a design for its body node; null when
/// it has none.
mlir::Block *getNodeBody(InstanceGraphNode *node);

/// The record of the instance called `name` held in `node`, or null.
InstanceRecord *lookupChildInstance(const InstanceGraph &graph,
                                    InstanceGraphNode *node,
                                    mlir::StringAttr name);

} // namespace vantric::ostrel

#endif // OSTREL_ANALYSIS_PORTACCESS_H
