//===- PavixDialect.td - Fine-grained dataflow -------------*- tablegen -*-===//

#ifndef PAVIX_DIALECT_TD
#define PAVIX_DIALECT_TD

include "mlir/IR/OpBase.td"

def PavixDialect : Dialect {
  let name = "pavix";
  let cppNamespace = "::vantric::pavix";
  let summary = "Fine-grained dataflow";
  let description = [{
    Fine-grained dataflow. This layer provides the marker interface of
    operations whose region is a fine-grained dataflow region.
  }];
}

def FineGrainedDataflowRegionOpInterface
    : OpInterface<"FineGrainedDataflowRegionOpInterface"> {
  let cppNamespace = "::vantric::pavix";
  let description = [{
    Marks an operation whose region holds fine-grained dataflow: its
    operations fire when their operands are available, in no fixed order.
    The interface has no methods.
  }];
}

#endif // PAVIX_DIALECT_TD
