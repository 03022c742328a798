//===- QuonDialect.h - Sequential logic dialect -----------------*- C++ -*-===//
//
// The quon dialect (sequential logic): its clock type `!quon.clock` and its
// register `quon.reg`.
//
//===----------------------------------------------------------------------===//

#ifndef QUON_QUONDIALECT_H
#define QUON_QUONDIALECT_H

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

#include "quon/QuonDialect.h.inc"

#define GET_TYPEDEF_CLASSES
#include "quon/QuonTypes.h.inc"

#define GET_OP_CLASSES
#include "quon/QuonOps.h.inc"

#endif // QUON_QUONDIALECT_H
