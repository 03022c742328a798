//===- OstrelDialect.h - The ostrel dialect ---------------------*- C++ -*-===//
//
// The ostrel dialect: hardware designs of classes and containers with
// ports, wires, variables, methods and static blocks. Loading it loads the
// quon and brell dialects it builds on.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_IR_OSTRELDIALECT_H
#define OSTREL_IR_OSTRELDIALECT_H

#include "brell/BrellDialect.h"
#include "mlir/IR/Dialect.h"
#include "quon/QuonDialect.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/Support/RWMutex.h"

#include "ostrel/IR/OstrelDialect.h.inc"

#endif // OSTREL_IR_OSTRELDIALECT_H
