//===- ostrel-c/Netlist.h - C API: the netlist and the checks ----*- C -*-===//
//
// A handle on `vantric::ostrel::Netlist`, the elaborated connections of every
// design under a module: which operations drive and read the net a port
// reference reaches, paths routed as hardware. Like the design index it is a
// snapshot: build it again after changing the module, and do not ask it about
// values of erased operations. Its queries only read, but the display names
// are kept in the handle on first use, so one handle is asked by one thread at
// a time.
//
// Beside it, the design checks: their list, and a run of some of them over a
// module, reporting to the context's diagnostic handlers as `ostrel-check`
// reports.
//
// Every function accepts any handle: given a null handle or an operation or
// value of another kind it returns 0, false, a null operation, an empty string
// or failure.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_NETLIST_H
#define OSTREL_C_NETLIST_H

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

//===----------------------------------------------------------------------===//
// The netlist
//===----------------------------------------------------------------------===//

typedef struct OstrelNetlist {
  void *ptr;
} OstrelNetlist;

/// The netlist of every design in the `builtin.module` `module`, built in one
/// pass over it; a null handle for anything else.
MLIR_CAPI_EXPORTED OstrelNetlist ostrelNetlistCreate(MlirOperation module);

/// Frees the netlist and the strings it gave out; does nothing with a null
/// handle.
MLIR_CAPI_EXPORTED void ostrelNetlistDestroy(OstrelNetlist netlist);

static inline bool ostrelNetlistIsNull(OstrelNetlist netlist) {
  return !netlist.ptr;
}

/// Whether some access in a unit's body goes through a path that routing
/// turns into ports (`ostrel-route-paths`).
MLIR_CAPI_EXPORTED bool ostrelNetlistNeedsRouting(OstrelNetlist netlist);

/// The number of drivers of the net `portRef` reaches. `portRef` is the
/// result of an `ostrel.get_port`, or a port's or wire's own reference; any
/// other value reaches no net and has none.
MLIR_CAPI_EXPORTED intptr_t ostrelNetlistGetNumDrivers(OstrelNetlist netlist,
                                                       MlirValue portRef);

/// Driver `pos` of the net `portRef` reaches, in the order they were found:
/// an `ostrel.port.write` in the net's unit, an `ostrel.wire.output` (driving
/// its wire by its operand), the instance in the net's unit whose unit drives
/// the net through a path with a parent step, or the instance in a unit
/// above through which a path reaches the net. Null when `pos` is out of
/// range.
MLIR_CAPI_EXPORTED MlirOperation ostrelNetlistGetDriver(OstrelNetlist netlist,
                                                        MlirValue portRef,
                                                        intptr_t pos);

/// The number of readers of the net `portRef` reaches.
MLIR_CAPI_EXPORTED intptr_t ostrelNetlistGetNumReaders(OstrelNetlist netlist,
                                                       MlirValue portRef);

/// Reader `pos` of the net `portRef` reaches, likewise: an
/// `ostrel.port.read`, or the instance whose unit reads the net through a
/// path, or through which a path from a unit above reads it.
MLIR_CAPI_EXPORTED MlirOperation ostrelNetlistGetReader(OstrelNetlist netlist,
                                                        MlirValue portRef,
                                                        intptr_t pos);

/// The name of the net `portRef` reaches as findings write it, seen from the
/// net's unit (`@a.b.port`, a parent step written `parent`); valid while the
/// netlist lives. Empty for a value that reaches no net.
MLIR_CAPI_EXPORTED MlirStringRef ostrelNetlistGetNetName(OstrelNetlist netlist,
                                                         MlirValue portRef);

//===----------------------------------------------------------------------===//
// The design checks
//===----------------------------------------------------------------------===//

/// The number of design checks; they are numbered from 0 in the order their
/// findings are reported within a design.
MLIR_CAPI_EXPORTED intptr_t ostrelGetNumDesignChecks(void);

/// The name of check `pos`, as `ostrel-check`'s `checks=` takes it
/// (`multiple-drivers`); empty when `pos` is out of range. The string lives
/// as long as the program.
MLIR_CAPI_EXPORTED MlirStringRef ostrelGetDesignCheckName(intptr_t pos);

/// One line saying what check `pos` finds; empty when out of range.
MLIR_CAPI_EXPORTED MlirStringRef ostrelGetDesignCheckSummary(intptr_t pos);

/// Whether the findings of check `pos` are errors (otherwise warnings); false
/// when out of range.
MLIR_CAPI_EXPORTED bool ostrelDesignCheckIsError(intptr_t pos);

/// Runs the checks named by `checks[0..numChecks)` (every check when
/// `numChecks` is 0) over every design in the `builtin.module` `module`, and
/// reports each finding to the context's diagnostic handlers, as
/// `ostrel-check` does. Fails when a finding is an error. When a name is no
/// check's, reports an error at an unknown location naming it and fails
/// without running any check. Fails with nothing reported for an operation
/// that is no module, a negative `numChecks`, or null `checks` with a
/// positive `numChecks`.
MLIR_CAPI_EXPORTED MlirLogicalResult ostrelRunDesignChecks(
    MlirOperation module, const MlirStringRef *checks, intptr_t numChecks);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_NETLIST_H
