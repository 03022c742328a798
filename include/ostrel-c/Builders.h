//===- ostrel-c/Builders.h - C API: building designs --------------*- C -*-===//
//
// Builders for what a frontend writes: designs, classes and containers,
// ports and wires, instances, paths, port accesses, reads and writes,
// methods, returns and calls, and the combinational logic (`arith`) and
// registers (`quon.reg`) the Verilog export knows. Each takes names and
// values, computes the types the operation's own C++ builder computes,
// appends the operation at the end of `block` and returns it. A builder
// loads the dialect of its operation when it is only registered (see
// ostrel-c/OstrelTypes.h on threads).
//
// Inner names are unique in the whole design. Every builder that defines
// one takes the design's `BrellInnerSymbolNamespace` (brell-c/
// InnerSymbolNamespace.h) and claims the name there: a name the namespace
// handed out with `brellInnerSymbolNamespaceNewName`, or one not taken yet.
// `block` must lie in that namespace's design.
//
// Bad input creates nothing and returns a null operation: a null handle, a
// handle of the wrong kind, an empty name or one already in the design, a
// value of the wrong type, a block outside the namespace's design. An
// operation is built in the context of `loc`, which `block`'s operation must
// share; a type, attribute or operation of another context, or a value that
// does not stand in the IR `block` belongs to (a value of another module or
// of another context), is bad input too: the operation would hold on to it
// after that context or module is destroyed.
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

//===----------------------------------------------------------------------===//
// Combinational logic and registers
//===----------------------------------------------------------------------===//
//
// The `arith` operations of the Verilog export (docs/Semantics.md), on
// signless integers only: each is null unless its operands are signless
// integers of the types the operation takes.

/// `arith.constant` of `value`, an integer attribute of a signless integer
/// type (`mlirIntegerAttrGet`).
MLIR_CAPI_EXPORTED MlirOperation ostrelArithConstantOpCreate(
    MlirLocation loc, MlirBlock block, MlirAttribute value);

/// The binary `arith` operations on two integers of one type, whose result
/// has that type.
typedef enum OstrelArithBinaryOp {
  OstrelArithAddI,
  OstrelArithSubI,
  OstrelArithMulI,
  OstrelArithAndI,
  OstrelArithOrI,
  OstrelArithXOrI,
  OstrelArithDivUI,
  OstrelArithRemUI,
  OstrelArithDivSI,
  OstrelArithRemSI,
  OstrelArithShLI,
  OstrelArithShRUI,
  OstrelArithShRSI,
} OstrelArithBinaryOp;

/// `arith.addi`, `arith.subi`, ... (`op`) of `lhs` and `rhs`, which have
/// one type.
MLIR_CAPI_EXPORTED MlirOperation
ostrelArithBinaryOpCreate(MlirLocation loc, MlirBlock block,
                          OstrelArithBinaryOp op, MlirValue lhs, MlirValue rhs);

/// The predicates of `arith.cmpi`; the values are those of arith's
/// `CmpIPredicate`.
typedef enum OstrelArithCmpIPredicate {
  OstrelArithCmpIEq = 0,
  OstrelArithCmpINe = 1,
  OstrelArithCmpISlt = 2,
  OstrelArithCmpISle = 3,
  OstrelArithCmpISgt = 4,
  OstrelArithCmpISge = 5,
  OstrelArithCmpIUlt = 6,
  OstrelArithCmpIUle = 7,
  OstrelArithCmpIUgt = 8,
  OstrelArithCmpIUge = 9,
} OstrelArithCmpIPredicate;

/// `arith.cmpi predicate, lhs, rhs`: an `i1`; `lhs` and `rhs` have one
/// type.
MLIR_CAPI_EXPORTED MlirOperation ostrelArithCmpIOpCreate(
    MlirLocation loc, MlirBlock block, OstrelArithCmpIPredicate predicate,
    MlirValue lhs, MlirValue rhs);

/// `arith.select condition, trueValue, falseValue`: `condition` is an `i1`,
/// the other two have one type.
MLIR_CAPI_EXPORTED MlirOperation ostrelArithSelectOpCreate(
    MlirLocation loc, MlirBlock block, MlirValue condition, MlirValue trueValue,
    MlirValue falseValue);

/// The integer casts: zero and sign extension to a wider type, truncation
/// to a narrower one.
typedef enum OstrelArithCastOp {
  OstrelArithExtUI,
  OstrelArithExtSI,
  OstrelArithTruncI,
} OstrelArithCastOp;

/// `arith.extui`, `arith.extsi` or `arith.trunci` (`op`) of `value` to
/// `resultType`, a signless integer type wider (for an extension) or
/// narrower (for a truncation) than `value`'s.
MLIR_CAPI_EXPORTED MlirOperation ostrelArithCastOpCreate(MlirLocation loc,
                                                         MlirBlock block,
                                                         OstrelArithCastOp op,
                                                         MlirValue value,
                                                         MlirType resultType);

/// `quon.reg d, clock` of the type of `d`, a signless integer, clocked by
/// `clock` (a `!quon.clock`); with `reset` (an `i1`) and `init` (of `d`'s
/// type), `quon.reg d, clock reset reset, init`, the synchronous reset. Give
/// both null for no reset. A non-empty `name` is the register's name hint.
/// A register that reads its own result (a counter) reads it through an
/// input wire (`ostrelInputWireOpCreate`) written with the next value.
MLIR_CAPI_EXPORTED MlirOperation
quonRegOpCreate(MlirLocation loc, MlirBlock block, MlirValue d, MlirValue clock,
                MlirValue reset, MlirValue init, MlirStringRef name);

/// `quon.reg d, clock reset async reset, init`: `init` (of `d`'s type) as
/// soon as and while `reset` (an `i1`) is 1, else `d` at each rising edge of
/// `clock`. `init` must be the result of a constant operation such as
/// `arith.constant`. Null for whatever `quonRegOpCreate` refuses, for a
/// null `reset` or `init`, and for an `init` that is no constant.
MLIR_CAPI_EXPORTED MlirOperation quonAsyncResetRegOpCreate(
    MlirLocation loc, MlirBlock block, MlirValue d, MlirValue clock,
    MlirValue reset, MlirValue init, MlirStringRef name);

#ifdef __cplusplus
}
#endif

#endif // OSTREL_C_BUILDERS_H
