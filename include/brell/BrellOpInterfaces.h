//===- BrellOpInterfaces.h - Inner symbol interfaces ------------*- C++ -*-===//

#ifndef BRELL_BRELLOPINTERFACES_H
#define BRELL_BRELLOPINTERFACES_H

#include "brell/BrellAttributes.h"
#include "brell/InnerSymbolTable.h"
#include "mlir/IR/OpDefinition.h"

#include "brell/BrellOpInterfaces.h.inc"

#endif // BRELL_BRELLOPINTERFACES_H
