//===- TambDialect.td - Dataflow-control values ------------*- tablegen -*-===//

#ifndef TAMB_DIALECT_TD
#define TAMB_DIALECT_TD

include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/OpBase.td"

def TambDialect : Dialect {
  let name = "tamb";
  let cppNamespace = "::vantric::tamb";
  let summary = "Dataflow-control values";
  let description = [{
    Values that travel with dataflow control. This layer provides the value
    type wrapping the type of the data carried.
  }];
  let useDefaultTypePrinterParser = 1;
}

def ValueType : TypeDef<TambDialect, "Value"> {
  let mnemonic = "value";
  let summary = "A dataflow-control value carrying data of one type";
  let description = [{
    ```mlir
    !tamb.value<i32>
    ```
  }];
  let parameters = (ins "::mlir::Type":$innerType);
  let assemblyFormat = "`<` $innerType `>`";
  let builders = [
    TypeBuilderWithInferredContext<(ins "::mlir::Type":$innerType), [{
      return $_get(innerType.getContext(), innerType);
    }]>
  ];
}

#endif // TAMB_DIALECT_TD
