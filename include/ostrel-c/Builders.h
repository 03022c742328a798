//===- ostrel-c/Builders.h - C API: building designs --------------*- C -*-===//
//
// Builders for what a frontend writes: designs, classes and containers,
// ports and wires, instances, paths, port accesses, reads and writes,
// methods, returns and calls. Each takes names and values, computes the
// types the operation's own C++ builder computes, appends the operation at
// the end of `block` and returns it.
//
// Inner names are unique in the whole design. Every builder that defines
// one takes the design's `BrellInnerSymbolNamespace` (brell-c/
// InnerSymbolNamespace.h) and claims the name there: a name the namespace
// handed out with `brellInnerSymbolNamespaceNewName`, or one not taken yet.
// `block` must lie in that namespace's design.
//
// Bad input creates nothing and returns a null operation: a null handle, a
// handle of the wrong kind, an empty name or one already in the design, a
// value of the wrong type, a block outside the namespace's design.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_C_BUILDERS_H
#define OSTREL_C_BUILDERS_H

#include "brell-c/InnerSymbolNamespace.h"
#include "ostrel-c/OstrelTypes.h"

#include "mlir-c/IR.h"
#include "mlir-c/Support.h"

#ifdef __cplusplus
extern "C" {
#endif

/// `ostrel.design @name` with its body block, in `block` (a module's body).
/// Null when `name` is empty or a design of that name is in `block`
/// already.
MLIR_CAPI_EXPORTED MlirOperation ostrelDesignOpCreate(MlirLocation loc,
                                                      MlirBlock block,
                                                      MlirStringRef name);

/// The body block of a design, class, container or method; null for
/// anything else.
MLIR_CAPI_EXPORTED MlirBlock ostrelOperationGetBodyBlock(MlirOperation op);

/// `ostrel.class "displayName" sym @innerName` with its body block, in a
/// design's body; an empty `displayName` is left out.
MLIR_CAPI_EXPORTED MlirOperation ostrelClassOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, MlirStringRef displayName);

/// `ostrel.container "displayName" sym @innerName top_level?` with its body
/// block, in a design's or a class's body.
MLIR_CAPI_EXPORTED MlirOperation ostrelContainerOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, bool isTopLevel, MlirStringRef displayName);

/// `ostrel.port.input` (`OstrelDirectionIn`) or `ostrel.port.output`
/// (`OstrelDirectionOut`) carrying `type`; its result is the port's
/// reference.
MLIR_CAPI_EXPORTED MlirOperation ostrelPortOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, OstrelDirection direction, MlirType type,
    MlirStringRef displayName);

/// `ostrel.wire.input` carrying `type`: results `!ostrel.portref<in type>`
/// and the wire's value.
MLIR_CAPI_EXPORTED MlirOperation ostrelInputWireOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, MlirType type, MlirStringRef displayName);

/// `ostrel.wire.output` reading `input`: result `!ostrel.portref<out T>`.
MLIR_CAPI_EXPORTED MlirOperation ostrelOutputWireOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, MlirValue input, MlirStringRef displayName);

/// An instance of `unit`: `ostrel.instance` of a class, or
/// `ostrel.container.instance` of a container; its target is the unit's
/// reference `<@design::@unit>` and its result the scope reference to it.
MLIR_CAPI_EXPORTED MlirOperation ostrelInstanceOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, MlirOperation unit);

/// `ostrel.path` of child steps into `instances` in turn, each typed by its
/// instance's target; at least one instance.
MLIR_CAPI_EXPORTED MlirOperation
ostrelPathOpCreate(MlirLocation loc, MlirBlock block, intptr_t numInstances,
                   MlirOperation const *instances);

/// `ostrel.get_port` of the port or wire `port` through `scope` (a
/// `!ostrel.scoperef` value): the port's inner name, type and direction.
MLIR_CAPI_EXPORTED MlirOperation ostrelGetPortOpCreate(MlirLocation loc,
                                                       MlirBlock block,
                                                       MlirValue scope,
                                                       MlirOperation port);

/// `ostrel.port.read` of a `!ostrel.portref` value.
MLIR_CAPI_EXPORTED MlirOperation ostrelPortReadOpCreate(MlirLocation loc,
                                                        MlirBlock block,
                                                        MlirValue port);

/// `ostrel.port.write` of `value` through `port`; null unless `value` has
/// the type the reference carries.
MLIR_CAPI_EXPORTED MlirOperation ostrelPortWriteOpCreate(MlirLocation loc,
                                                         MlirBlock block,
                                                         MlirValue port,
                                                         MlirValue value);

/// `ostrel.method` of `functionType` (a function type) with its entry block,
/// whose arguments are named by `argNames`, one per input; the terminator is
/// the caller's (`ostrelReturnOpCreate`).
MLIR_CAPI_EXPORTED MlirOperation ostrelMethodOpCreate(
    BrellInnerSymbolNamespace names, MlirLocation loc, MlirBlock block,
    MlirStringRef innerName, MlirType functionType, intptr_t numArgs,
    MlirStringRef const *argNames);

/// `ostrel.return` of `values` at the end of a method's body.
MLIR_CAPI_EXPORTED MlirOperation ostrelReturnOpCreate(MlirLocation loc,
                                                      MlirBlock block,
                                                      intptr_t numValues,
                                                      MlirValue const *values);

/// `ostrel.call` of the `ostrel.method` `method` with `operands`, whose
/// types must be the method's inputs; the results are the method's.
MLIR_CAPI_EXPORTED MlirOperation ostrelCallOpCreate(MlirLocation loc,
                                                    MlirBlock block,
                                                    MlirOperation method,
                                                    intptr_t numOperands,
                                                    MlirValue const *operands);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_BUILDERS_H
