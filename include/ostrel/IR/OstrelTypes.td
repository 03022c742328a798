//===- OstrelTypes.td - Reference types --------------------*- tablegen -*-===//

#ifndef OSTREL_TYPES_TD
#define OSTREL_TYPES_TD

include "ostrel/IR/OstrelDialect.td"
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
  let parameters = (ins "::mlir::Type":$portType,
                        "ostrel::Direction":$direction);
  // The data type is written as an attribute that must be a type.
  let assemblyFormat = "`<` $direction custom<PortDataType>($portType) `>`";
  // The storage holds the data type itself, so that making a port reference
  // needs no TypeAttr; MLIR's attribute and type walkers still see the type
  // as a TypeAttr, made when they ask.
  let genStorageClass = 0;
  let builders = [
    TypeBuilder<(ins "::mlir::TypeAttr":$portTypeAttr, "Direction":$direction), [{
      return $_get($_ctxt,
                   portTypeAttr ? portTypeAttr.getValue() : ::mlir::Type(),
                   direction);
    }]>
  ];
  let extraClassDeclaration = [{
    /// The type of the data flowing through the port, as an attribute; null
    /// when the type is.
    ::mlir::TypeAttr getPortTypeAttr() const {
      ::mlir::Type type = getPortType();
      return type ? ::mlir::TypeAttr::get(type) : ::mlir::TypeAttr();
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
