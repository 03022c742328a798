//===- OstrelDialect.td - The ostrel dialect ---------------*- tablegen -*-===//
//
// The dialect record, the direction enumerations and the path-step
// attribute.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_DIALECT_TD
#define OSTREL_DIALECT_TD

include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/EnumAttr.td"
include "mlir/IR/BuiltinAttributeInterfaces.td"
include "mlir/IR/OpBase.td"

def OstrelDialect : Dialect {
  let name = "ostrel";
  let cppNamespace = "::vantric::ostrel";
  let summary = "Hardware designs as classes and containers";
  let description = [{
    The ostrel dialect describes hardware designs written as classes and
    containers that own ports, wires, variables, methods and static blocks,
    instantiate one another, and reach each other's ports through typed
    scope references and paths.

    ```mlir
    ostrel.design @top {
      ostrel.class sym @A {
        %in = ostrel.port.input "in" sym @in : i32
      }
    }
    ```
  }];
  let dependentDialects = [
    "::vantric::quon::QuonDialect",
    "::vantric::brell::BrellDialect"
  ];
  let useDefaultAttributePrinterParser = 1;
  let extraClassDeclaration = [{
    /// Adds the reference types (OstrelTypes.cpp).
    void registerTypes();
    /// Adds the path-step attribute.
    void registerAttributes();

    /// Parses a type from the mnemonic on. A body parsed before is answered
    /// from `parsedTypes` (OstrelTypes.cpp).
    ::mlir::Type parseType(::mlir::DialectAsmParser &parser) const override;
    void printType(::mlir::Type type,
                   ::mlir::DialectAsmPrinter &printer) const override;

  private:
    /// The types of the bodies parsed so far (`portref<in i32>`) that mean
    /// the same wherever they are written. A design spells a few reference
    /// types at nearly every use; reading such a body again, and uniquing
    /// what it holds, costs more than the operation around it.
    mutable ::llvm::StringMap<::mlir::Type> parsedTypes;
    /// Guards `parsedTypes` when the context may be used from several
    /// threads.
    mutable ::llvm::sys::SmartRWMutex<true> parsedTypesMutex;

  public:
  }];
}

//===----------------------------------------------------------------------===//
// Enumerations
//===----------------------------------------------------------------------===//

def Ostrel_DirectionIn : I32EnumAttrCase<"In", 0, "in">;
def Ostrel_DirectionOut : I32EnumAttrCase<"Out", 1, "out">;
def Ostrel_Direction : I32EnumAttr<"Direction", "Ostrel port direction",
                                   [Ostrel_DirectionIn, Ostrel_DirectionOut]> {
  let cppNamespace = "::vantric::ostrel";
}

def Ostrel_PathDirectionParent : I32EnumAttrCase<"Parent", 0, "parent">;
def Ostrel_PathDirectionChild : I32EnumAttrCase<"Child", 1, "child">;
def Ostrel_PathDirection
    : I32EnumAttr<"PathDirection", "path direction",
                  [Ostrel_PathDirectionParent, Ostrel_PathDirectionChild]> {
  let cppNamespace = "::vantric::ostrel";
}

//===----------------------------------------------------------------------===//
// Attributes
//===----------------------------------------------------------------------===//

class Ostrel_Attr<string name, string attrMnemonic, list<Trait> traits = []>
    : AttrDef<OstrelDialect, name, traits> {
  let mnemonic = attrMnemonic;
}

def PathStepAttr : Ostrel_Attr<"PathStep", "step", [TypedAttrInterface]> {
  let summary = "One step of a path through the instance hierarchy";
  let description = [{
    A step goes up to the parent scope or down into a child instance. It
    carries the scope-reference type reached and, for a child step, the
    symbol of the instance entered.

    ```mlir
    #ostrel.step<parent : !ostrel.scoperef>
    #ostrel.step<child, @adder : !ostrel.scoperef<@Top::@Adder>>
    ```
  }];
  let parameters = (ins
    AttrParameter<"PathDirection", "">:$direction,
    AttributeSelfTypeParameter<"", "::mlir::Type">:$type,
    OptionalParameter<"mlir::FlatSymbolRefAttr">:$child
  );
  let assemblyFormat = "`<` $direction (`,` $child^)? `:` $type `>`";
  let genVerifyDecl = 1;
}

#endif // OSTREL_DIALECT_TD
