//===- QuonDialect.h - Sequential logic dialect -----------------*- C++ -*-===//
//
// The quon dialect (sequential logic) and its clock type `!quon.clock`.
//
//===----------------------------------------------------------------------===//

#ifndef QUON_QUONDIALECT_H
#define QUON_QUONDIALECT_H

#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"

#include "quon/QuonDialect.h.inc"

#define GET_TYPEDEF_CLASSES
#include "quon/QuonTypes.h.inc"

#endif // QUON_QUONDIALECT_H
