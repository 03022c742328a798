//===- BrellDialect.h - Hardware structure dialect --------------*- C++ -*-===//
//
// The brell dialect, which holds the inner-symbol attributes and interfaces
// that hardware dialects share. Loading it is enough to parse and print
// inner symbols and inner references.
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_BRELLDIALECT_H
#define BRELL_BRELLDIALECT_H

#include "mlir/IR/Dialect.h"

#include "brell/BrellDialect.h.inc"

#endif // BRELL_BRELLDIALECT_H
