//===- Netlist.cpp - C API: the netlist and the design checks -------------===//

#include "ostrel-c/Netlist.h"

#include "ostrel/Analysis/Netlist.h"
#include "ostrel/Checks/DesignChecks.h"

#include "mlir/CAPI/IR.h"
#include "mlir/CAPI/Support.h"

#include "llvm/ADT/STLExtras.h"

#include <deque>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

namespace {
/// The netlist with the display names handed out so far: a name is made on
/// first request and kept, so the string a host holds stays valid until the
/// handle is destroyed (a deque does not move its elements).
struct NetlistHandle {
  explicit NetlistHandle(ModuleOp module) : netlist(module) {}

  Netlist netlist;
  llvm::DenseMap<const Net *, unsigned> nameIndex;
  std::deque<std::string> names;
};
} // namespace

static NetlistHandle *unwrap(OstrelNetlist netlist) {
  return static_cast<NetlistHandle *>(netlist.ptr);
}

/// The net `portRef` reaches, or null.
static const Net *lookupNet(OstrelNetlist netlist, MlirValue portRef) {
  NetlistHandle *handle = unwrap(netlist);
  if (!handle || mlirValueIsNull(portRef))
    return nullptr;
  return handle->netlist.lookup(unwrap(portRef));
}

/// Element `pos` of `ends`, or null.
static MlirOperation getEnd(ArrayRef<NetEnd> ends, intptr_t pos) {
  if (pos < 0 || static_cast<size_t>(pos) >= ends.size())
    return {nullptr};
  return wrap(ends[pos].op);
}

OstrelNetlist ostrelNetlistCreate(MlirOperation module) {
  auto moduleOp = dyn_cast_or_null<ModuleOp>(unwrap(module));
  if (!moduleOp)
    return {nullptr};
  return {new NetlistHandle(moduleOp)};
}

void ostrelNetlistDestroy(OstrelNetlist netlist) { delete unwrap(netlist); }

bool ostrelNetlistNeedsRouting(OstrelNetlist netlist) {
  NetlistHandle *handle = unwrap(netlist);
  return handle && handle->netlist.needsRouting();
}

intptr_t ostrelNetlistGetNumDrivers(OstrelNetlist netlist, MlirValue portRef) {
  const Net *net = lookupNet(netlist, portRef);
  return net ? net->getDrivers().size() : 0;
}

MlirOperation ostrelNetlistGetDriver(OstrelNetlist netlist, MlirValue portRef,
                                     intptr_t pos) {
  const Net *net = lookupNet(netlist, portRef);
  return net ? getEnd(net->getDrivers(), pos) : MlirOperation{nullptr};
}

intptr_t ostrelNetlistGetNumReaders(OstrelNetlist netlist, MlirValue portRef) {
  const Net *net = lookupNet(netlist, portRef);
  return net ? net->getReaders().size() : 0;
}

MlirOperation ostrelNetlistGetReader(OstrelNetlist netlist, MlirValue portRef,
                                     intptr_t pos) {
  const Net *net = lookupNet(netlist, portRef);
  return net ? getEnd(net->getReaders(), pos) : MlirOperation{nullptr};
}

MlirStringRef ostrelNetlistGetNetName(OstrelNetlist netlist,
                                      MlirValue portRef) {
  const Net *net = lookupNet(netlist, portRef);
  if (!net)
    return wrap(StringRef());
  NetlistHandle &handle = *unwrap(netlist);
  auto [it, inserted] = handle.nameIndex.try_emplace(net, handle.names.size());
  if (inserted)
    handle.names.push_back(handle.netlist.getDisplayName(net->getRoute()));
  return wrap(StringRef(handle.names[it->second]));
}

//===----------------------------------------------------------------------===//
// The design checks
//===----------------------------------------------------------------------===//

/// Check `pos` of the list, or none.
static std::optional<CheckKind> getCheck(intptr_t pos) {
  ArrayRef<CheckKind> checks = getAllChecks();
  if (pos < 0 || static_cast<size_t>(pos) >= checks.size())
    return std::nullopt;
  return checks[pos];
}

intptr_t ostrelGetNumDesignChecks(void) { return getAllChecks().size(); }

MlirStringRef ostrelGetDesignCheckName(intptr_t pos) {
  std::optional<CheckKind> kind = getCheck(pos);
  return wrap(kind ? getCheckName(*kind) : StringRef());
}

MlirStringRef ostrelGetDesignCheckSummary(intptr_t pos) {
  std::optional<CheckKind> kind = getCheck(pos);
  return wrap(kind ? getCheckSummary(*kind) : StringRef());
}

bool ostrelDesignCheckIsError(intptr_t pos) {
  std::optional<CheckKind> kind = getCheck(pos);
  return kind && getCheckSeverity(*kind) == CheckSeverity::Error;
}

MlirLogicalResult ostrelRunDesignChecks(MlirOperation module,
                                        const MlirStringRef *checks,
                                        intptr_t numChecks) {
  auto moduleOp = dyn_cast_or_null<ModuleOp>(unwrap(module));
  if (!moduleOp || numChecks < 0 || (numChecks > 0 && !checks))
    return mlirLogicalResultFailure();
  // Every name is looked up before any check runs, so a misspelt one reports
  // itself alone rather than beside the findings of the others.
  SmallVector<CheckKind> kinds;
  for (const MlirStringRef &name : llvm::ArrayRef(checks, numChecks)) {
    StringRef text = unwrap(name);
    if (std::optional<CheckKind> kind = lookupCheck(text)) {
      kinds.push_back(*kind);
      continue;
    }
    InFlightDiagnostic diag = emitError(UnknownLoc::get(moduleOp.getContext()))
                              << "unknown design check '" << text
                              << "'; the checks are ";
    llvm::interleaveComma(getAllChecks(), diag,
                          [&](CheckKind kind) { diag << getCheckName(kind); });
    return mlirLogicalResultFailure();
  }
  return wrap(runDesignChecks(moduleOp, kinds));
}
