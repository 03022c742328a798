//===- PavixDialect.h - Fine-grained dataflow -------------------*- C++ -*-===//
//
// The pavix dialect (fine-grained dataflow) and its marker interface
// `FineGrainedDataflowRegionOpInterface`, which dataflow regions of other
// dialects declare.
//
//===----------------------------------------------------------------------===//

#ifndef PAVIX_PAVIXDIALECT_H
#define PAVIX_PAVIXDIALECT_H

#include "mlir/IR/Dialect.h"
#include "mlir/IR/OpDefinition.h"

#include "pavix/PavixDialect.h.inc"
#include "pavix/PavixOpInterfaces.h.inc"

#endif // PAVIX_PAVIXDIALECT_H
