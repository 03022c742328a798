//===- BrellOpInterfaces.h - Inner symbol interfaces ------------*- C++ -*-===//
//
// The operation interfaces of inner symbols: `InnerSymbolOpInterface` for
// operations that define inner symbols and `InnerRefUserOpInterface` for
// operations that use inner references, with the `InnerSymbolTable` and
// `InnerRefNamespace` traits (InnerSymbolTable.h).
//
//===----------------------------------------------------------------------===//

#ifndef BRELL_BRELLOPINTERFACES_H
#define BRELL_BRELLOPINTERFACES_H

#include "brell/BrellAttributes.h"
#include "brell/InnerSymbolTable.h"
#include "mlir/IR/OpDefinition.h"

#include "brell/BrellOpInterfaces.h.inc"

#endif // BRELL_BRELLOPINTERFACES_H
