//===- DriverChecks.cpp - Who drives each port and wire -------------------===//
//
// The checks of drivers read the netlist: a net's drivers are its
// structural writes, an output wire's operand and the routed ports that
// paths add, so a port written through an instance and again through a
// path has two drivers in the unit where they meet.
//
//===----------------------------------------------------------------------===//

#include "CheckContext.h"

#include "ostrel/IR/OstrelQueries.h"

#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/SetVector.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

//===----------------------------------------------------------------------===//
// Multiple drivers
//===----------------------------------------------------------------------===//

/// The operations behind `driver` of `net` in the end: the writes and
/// output wires, following routed ports to the units whose accesses drive
/// them, each once, in the order met.
static SmallVector<Operation *> getDrivingOps(const Net &net,
                                              const NetEnd &driver) {
  SmallVector<Operation *> result;
  DenseSet<const Net *> seen;
  SmallVector<std::pair<const Net *, const NetEnd *>> stack{{&net, &driver}};
  while (!stack.empty()) {
    auto [owner, end] = stack.pop_back_val();
    if (end->kind == NetEnd::Kind::Access ||
        end->kind == NetEnd::Kind::WireOperand) {
      result.push_back(end->op);
      continue;
    }
    SmallVector<const Net *, 1> sources;
    if (end->kind == NetEnd::Kind::Placement)
      sources.push_back(end->other);
    else
      sources.append(owner->getAboveSources().begin(),
                     owner->getAboveSources().end());
    // Pushed in reverse, so that they are met in order.
    for (const Net *source : llvm::reverse(sources)) {
      if (!seen.insert(source).second)
        continue;
      for (const NetEnd &next : llvm::reverse(source->getDrivers()))
        stack.push_back({source, &next});
    }
  }
  return result;
}

void checks::checkMultipleDrivers(CheckContext &context) {
  const Netlist &netlist = context.getNetlist();
  // The nets in the order of their first structural write in the design,
  // then those whose drivers are all wires or routes, by unit.
  llvm::SetVector<Net *> nets;
  for (PortWriteOp write : context.getWrites()) {
    if (!isa_and_nonnull<ScopeOpInterface>(write->getParentOp()))
      continue;
    if (Net *net = netlist.lookup(write.getPort()))
      nets.insert(net);
  }
  auto visitUnit = [&](InstanceGraphNode *node) {
    if (const UnitNetlist *unit = netlist.lookup(node))
      for (Net *net : unit->getNets())
        if (!net->getDrivers().empty())
          nets.insert(net);
  };
  visitUnit(context.getGraph().getDesignNode());
  for (InstanceGraphNode *node : context.getGraph().getNodes())
    visitUnit(node);

  auto attachDrivers = [](InFlightDiagnostic &diag, const Net &net) {
    for (const NetEnd &driver : net.getDrivers()) {
      bool routed = driver.kind == NetEnd::Kind::Placement ||
                    driver.kind == NetEnd::Kind::Above;
      for (Operation *op : getDrivingOps(net, driver)) {
        Diagnostic &note = diag.attachNote(op->getLoc());
        note << "driven here";
        if (driver.kind == NetEnd::Kind::Placement)
          note << ", through placement " << atName(innerName(driver.op));
        else if (routed)
          note << ", through a path";
      }
    }
  };

  // Own ports and wires first, then the ports of instances, then the ports
  // that routing adds: each kind in the order above.
  SmallVector<Net *> own, children, routed;
  for (Net *net : nets) {
    if (net->isOwn())
      own.push_back(net);
    else if (net->isChildPort())
      children.push_back(net);
    else
      routed.push_back(net);
  }
  CheckStats &stats = context.getStats();
  for (Net *net : own) {
    PortOpInterface port = net->getPort();
    if (!port)
      continue;
    if (port.isInputPort()) {
      // The placement drives a unit's input; a driver inside contends with
      // it.
      for (const NetEnd &driver : net->getDrivers())
        for (Operation *op : getDrivingOps(*net, driver))
          context.report(op) << "input port " << atName(innerName(port))
                             << " is driven from inside its own scope";
      continue;
    }
    ++stats.ports;
    if (net->getDrivers().size() < 2)
      continue;
    InFlightDiagnostic diag = context.report(port);
    diag << (port.isWire() ? "wire " : "output port ")
         << atName(innerName(port)) << " has " << net->getDrivers().size()
         << " drivers";
    attachDrivers(diag, *net);
  }
  for (Net *net : children) {
    PortOpInterface port = net->getPort();
    // A write to an output of the instance is a finding of its own
    // (`outputs-driven-from-outside`), not a driver.
    if (!port || !port.isInputPort() || !net->getInstance())
      continue;
    ++stats.ports;
    ++stats.instances;
    if (net->getDrivers().size() < 2)
      continue;
    Operation *instance = net->getInstance()->getInstance();
    InFlightDiagnostic diag = context.report(instance);
    diag << "input port " << atName(innerName(port)) << " of instance "
         << atName(innerName(instance)) << " has " << net->getDrivers().size()
         << " drivers";
    attachDrivers(diag, *net);
  }
  for (Net *net : routed) {
    if (net->getDrivers().size() < 2 || net->getAccesses().empty())
      continue;
    ++stats.ports;
    InFlightDiagnostic diag = context.report(net->getAccesses().front());
    diag << "port " << netlist.getDisplayName(net->getRoute()) << " has "
         << net->getDrivers().size() << " drivers";
    attachDrivers(diag, *net);
  }
}

//===----------------------------------------------------------------------===//
// Undriven ports and wires
//===----------------------------------------------------------------------===//

/// Whether a write anywhere reaches the unit's own `port`: through its
/// reference, through any scope reference naming its unit, or through a
/// path.
static bool isWritten(CheckContext &context, PortOpInterface port) {
  const CheckContext::WrittenPorts &written = context.getWrittenPorts();
  if (written.refs.contains(port.getPort()) ||
      written.byName.contains(
          {innerName(port->getParentOp()), innerName(port)}))
    return true;
  Net *net = context.getNetlist().lookup(port.getPort());
  return net && net->isWritten();
}

/// Reports every port or wire that `select` picks and nothing writes, as
/// `<kind> @name is never driven`.
static void reportUndriven(CheckContext &context, StringRef kind,
                           function_ref<bool(PortOpInterface)> select) {
  for (PortOpInterface port : context.getPorts()) {
    if (!select(port))
      continue;
    ++context.getStats().ports;
    if (!port->getNumResults() || !isWritten(context, port))
      context.report(port) << kind << " " << atName(innerName(port))
                           << " is never driven";
  }
}

void checks::checkUndrivenOutputs(CheckContext &context) {
  reportUndriven(context, "output port",
                 [](PortOpInterface port) { return port.isOutputPort(); });
}

void checks::checkUndrivenWires(CheckContext &context) {
  // An output wire is driven by its operand.
  reportUndriven(context, "wire", [](PortOpInterface port) {
    return port.isWire() && port.getDirection() == Direction::In;
  });
}

void checks::checkUndrivenInputs(CheckContext &context) {
  const Netlist &netlist = context.getNetlist();
  const CheckContext::WrittenPorts &written = context.getWrittenPorts();
  // A unit placed many times lists its input ports once.
  DenseMap<InstanceGraphNode *, SmallVector<StringAttr>> inputsOf;
  for (InstanceRecord *record : context.getGraph().getInstances()) {
    InstanceGraphNode *target = record->getTarget();
    if (!target)
      continue;
    ++context.getStats().instances;
    auto [inputs, listed] = inputsOf.try_emplace(target);
    if (listed)
      for (PortOpInterface port :
           getPorts(cast<ScopeOpInterface>(target->getUnit())))
        if (port.isInputPort())
          inputs->second.push_back(innerName(port));
    const UnitNetlist *holder = netlist.lookup(record->getParent());
    StringAttr instanceName = record->getInstanceName();
    StringAttr targetName = target->getInnerName();
    for (StringAttr port : inputs->second) {
      ++context.getStats().ports;
      NetChain chain =
          netlist.lookupChain(instanceName, netlist.lookupChain(port, 0));
      Net *net = holder && chain ? holder->lookup({0, chain}) : nullptr;
      if ((net && net->isWritten()) ||
          written.opaquely.contains({targetName, port}))
        continue;
      context.report(record->getInstance())
          << "input port " << atName(port) << " of instance "
          << atName(instanceName) << " is never driven";
    }
  }
}

//===----------------------------------------------------------------------===//
// Outputs driven from outside
//===----------------------------------------------------------------------===//

void checks::checkOutputsDrivenFromOutside(CheckContext &context) {
  const brell::InnerRefNamespace &ns = context.getGraph().getNamespace();
  for (PortWriteOp write : context.getWrites()) {
    auto getPort = write.getPort().getDefiningOp<GetPortOp>();
    if (!getPort)
      continue;
    std::optional<PortAccessTarget> target = getPortAccessTarget(getPort);
    if (!target || target->instances.empty())
      continue;
    PortOpInterface port = getPort.getPort(ns);
    if (!port || !port.isOutputPort())
      continue;
    ++context.getStats().ports;
    context.report(write) << "output port " << atName(target->port)
                          << " of instance " << atName(target->instances.back())
                          << " is driven from outside it";
  }
}
