//===- PavixDialect.cpp - Fine-grained dataflow ---------------------------===//

#include "pavix/PavixDialect.h"

using namespace mlir;
using namespace vantric::pavix;

#include "pavix/PavixDialect.cpp.inc"
#include "pavix/PavixOpInterfaces.cpp.inc"

// Pulls in the generated dialect and operation-interface code; loading the dialect registers no
// operations or types here.
void PavixDialect::initialize() {}
