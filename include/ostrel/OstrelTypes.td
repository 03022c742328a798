//===- OstrelTypes.td - Reference types --------------------*- tablegen -*-===//

#ifndef OSTREL_TYPES_TD
#define OSTREL_TYPES_TD

include "ostrel/OstrelDialect.td"
include "mlir/IR/AttrTypeBase.td"

class Ostrel_Type<string name, string typeMnemonic, list<Trait> traits = []>
    : TypeDef<OstrelDialect, name, traits> {
  let mnemonic = typeMnemonic;
}

def ScopeRefType : Ostrel_Type<"ScopeRef", "scoperef"> {
  let summary = "A reference to a class or container scope";
  let description = [{
    Either opaque, designating some scope without saying which, or naming
    the scope by an inner reference.

    ```mlir
    !ostrel.scoperef
    !ostrel.scoperef<@top::@Adder>
    ```
  }];
  let parameters = (ins
    OptionalParameter<"::vantric::brell::InnerRefAttr">:$scopeRef);
  let builders = [
    TypeBuilder<(ins), [{ return $_get($_ctxt, ::vantric::brell::InnerRefAttr()); }]>
  ];
  let hasCustomAssemblyFormat = 1;
}

def PortRefType : Ostrel_Type<"PortRef", "portref"> {
  let summary = "A reference to a port or wire";
  let description = [{
    Carries the type of the data flowing through the port and the direction
    in which the reference is used.

    ```mlir
    !ostrel.portref<in i32>
    !ostrel.portref<out i1>
    ```
  }];
  let parameters = (ins "TypeAttr":$portTypeAttr,
                        "ostrel::Direction":$direction);
  let assemblyFormat = "`<` $direction $portTypeAttr `>`";
  let builders = [
    TypeBuilder<(ins "::mlir::Type":$portType, "Direction":$direction), [{
      return $_get($_ctxt, ::mlir::TypeAttr::get(portType), direction);
    }]>
  ];
  let extraClassDeclaration = [{
    /// The type of the data flowing through the port.
    ::mlir::Type getPortType() const {
      auto attr = getPortTypeAttr();
      return attr ? attr.getValue() : ::mlir::Type();
    }
  }];
}

//===----------------------------------------------------------------------===//
// Type constraints
//===----------------------------------------------------------------------===//

// The reference types are checked with an empty description, so a failure
// reads "must be , but got <type>".
def Ostrel_ScopeRefType
    : Type<CPred<"::llvm::isa<::vantric::ostrel::ScopeRefType>($_self)">, "",
           "::vantric::ostrel::ScopeRefType">;
def Ostrel_PortRefType
    : Type<CPred<"::llvm::isa<::vantric::ostrel::PortRefType>($_self)">, "",
           "::vantric::ostrel::PortRefType">;

#endif // OSTREL_TYPES_TD
