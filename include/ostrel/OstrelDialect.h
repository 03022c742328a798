//===- OstrelDialect.h - The ostrel dialect ---------------------*- C++ -*-===//

#ifndef OSTREL_OSTRELDIALECT_H
#define OSTREL_OSTRELDIALECT_H

#include "brell/BrellDialect.h"
#include "mlir/IR/Dialect.h"
#include "quon/QuonDialect.h"

#include "ostrel/OstrelDialect.h.inc"

#endif // OSTREL_OSTRELDIALECT_H
