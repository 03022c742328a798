//===- BrellDialect.h - Hardware structure dialect --------------*- C++ -*-===//

#ifndef BRELL_BRELLDIALECT_H
#define BRELL_BRELLDIALECT_H

#include "mlir/IR/Dialect.h"

#include "brell/BrellDialect.h.inc"

#endif // BRELL_BRELLDIALECT_H
