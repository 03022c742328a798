//===- PortAccess.cpp - Where a port access leads -------------------------===//

#include "ostrel/Analysis/PortAccess.h"

#include "brell/InnerSymbolTable.h"

#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

// Describes where a port access leads as a number of steps up to parent scopes, then a list of
// instances to descend through, then a port name. getPortAccessTarget derives this from the
// operation that defines the scope value, and gives nothing when that is neither a named instance
// nor a usable path. dropFirst and fromParent return adjusted copies, for a reader that has moved
// one step along the route or out to the enclosing scope. The key functions encode a target as a
// string for comparison, and getNodeBody and lookupChildInstance help follow it through the
// instance graph.
PortAccessTarget PortAccessTarget::dropFirst() const {
  PortAccessTarget result = *this;
  if (!result.parents.empty())
    result.parents.erase(result.parents.begin());
  else if (!result.instances.empty())
    result.instances.erase(result.instances.begin());
  return result;
}

// Re-expresses the target for the scope that holds `instance`. Two parent steps then a become one
// parent step then a; no parent step and a become `instance` then a.
PortAccessTarget PortAccessTarget::fromParent(StringAttr instance) const {
  if (!parents.empty())
    return dropFirst();
  PortAccessTarget result = *this;
  result.instances.insert(result.instances.begin(), instance);
  return result;
}

// Two parent steps and instances a and b give "2:", the address of a, ":" and the address of b.
// The port is left out, so accesses to different ports of one scope share the prefix. Only the
// number of parent steps counts, not their recorded scopes.
std::string PortAccessTarget::getKeyPrefix() const {
  // Names are uniqued attributes: their addresses identify them, and no
  // separator can be confused with a name.
  std::string key;
  llvm::raw_string_ostream os(key);
  os << parents.size();
  for (StringAttr name : instances)
    os << ':' << name.getAsOpaquePointer();
  return key;
}

void PortAccessTarget::appendKeyPort(std::string &key, StringAttr port) {
  llvm::raw_string_ostream(key) << '/' << port.getAsOpaquePointer();
}

std::string PortAccessTarget::getKey() const {
  std::string key = getKeyPrefix();
  appendKeyPort(key, port);
  return key;
}

// One parent step, instance a and port p read "@parent.a.p".
std::string PortAccessTarget::getDisplayName() const {
  std::string text = "@";
  for (size_t i = 0, e = parents.size(); i != e; ++i)
    text += "parent.";
  for (StringAttr name : instances)
    (text += name.getValue()) += ".";
  text += port ? port.getValue() : StringRef();
  return text;
}

std::optional<PortAccessTarget>
vantric::ostrel::getPortAccessTarget(Value scope, StringAttr port) {
  if (!scope || !port)
    return std::nullopt;
  PortAccessTarget target;
  target.port = port;
  Operation *def = scope.getDefiningOp();
  if (auto instance = dyn_cast_or_null<UnitInstanceOpInterface>(def)) {
    // The target is made of names, so an instance without an inner symbol cannot be expressed.
    StringAttr name = brell::InnerSymbolTable::getInnerSymbol(instance);
    if (!name)
      return std::nullopt;
    target.instances.push_back(name);
    return target;
  }
  auto path = dyn_cast_or_null<PathOp>(def);
  ArrayAttr steps = path ? path.getPathAttr() : nullptr;
  // A block argument has no defining operation, so it ends here too, as does an empty path.
  if (!steps || steps.empty())
    return std::nullopt;
  for (auto [index, attr] : llvm::enumerate(steps)) {
    auto step = dyn_cast<PathStepAttr>(attr);
    if (!step)
      return std::nullopt;
    if (step.getDirection() == PathDirection::Child) {
      if (!step.getChild())
        return std::nullopt;
      target.instances.push_back(step.getChild().getAttr());
      continue;
    }
    // A parent step after a child step returns to where the child step
    // started.
    if (!target.instances.empty()) {
      target.instances.pop_back();
      continue;
    }
    auto type = dyn_cast<ScopeRefType>(step.getType());
    // Reached only while `instances` is empty, which keeps every parent step ahead of the child
    // steps. The steps child a, parent, parent, child b leave one parent entry with index 2, its
    // position in the path, and the instance b.
    target.parents.push_back(
        {static_cast<unsigned>(index), type ? type.getScopeRef() : nullptr});
  }
  return target;
}

std::optional<PortAccessTarget>
vantric::ostrel::getPortAccessTarget(GetPortOp access) {
  // The operand count is checked before getScope() reads the operand.
  if (access->getNumOperands() != 1 || !access.getPortSymbolAttr())
    return std::nullopt;
  return getPortAccessTarget(access.getScope(),
                             access.getPortSymbolAttr().getAttr());
}

// An operation that is no scope qualifies only with exactly one region that has a block; a null
// unit gives null.
Block *vantric::ostrel::getNodeBody(InstanceGraphNode *node) {
  Operation *unit = node->getUnit();
  if (auto scope = dyn_cast_or_null<ScopeOpInterface>(unit))
    return scope.getBodyBlock();
  if (unit && unit->getNumRegions() == 1 && !unit->getRegion(0).empty())
    return &unit->getRegion(0).front();
  return nullptr;
}

InstanceRecord *vantric::ostrel::lookupChildInstance(const InstanceGraph &graph,
                                                     InstanceGraphNode *node,
                                                     StringAttr name) {
  InstanceRecord *record = graph.lookupInstance(graph.lookupSymbol(name));
  // The name is looked up in the whole graph, so an instance of that name under another unit must
  // be turned down here.
  return record && record->getParent() == node ? record : nullptr;
}
