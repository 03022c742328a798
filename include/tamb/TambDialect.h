//===- TambDialect.h - Dataflow-control values -----------------*- C++ -*-===//
//
// The tamb dialect (dataflow-control values) and its value type
// `!tamb.value<T>`.
//
//===----------------------------------------------------------------------===//

#ifndef TAMB_TAMBDIALECT_H
#define TAMB_TAMBDIALECT_H

#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"

#include "tamb/TambDialect.h.inc"

#define GET_TYPEDEF_CLASSES
#include "tamb/TambTypes.h.inc"

#endif // TAMB_TAMBDIALECT_H
