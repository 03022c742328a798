//===- OstrelOps.td - ostrel operations --------------------*- tablegen -*-===//

#ifndef OSTREL_OPS_TD
#define OSTREL_OPS_TD

include "ostrel/OstrelDialect.td"
include "ostrel/OstrelInterfaces.td"
include "ostrel/OstrelTypes.td"

include "brell/BrellOpInterfaces.td"
include "pavix/PavixDialect.td"
include "quon/QuonDialect.td"
include "support/InstanceGraphInterfaces.td"
include "tamb/TambDialect.td"
include "mlir/IR/BuiltinAttributes.td"
include "mlir/IR/OpAsmInterface.td"
include "mlir/IR/OpBase.td"
include "mlir/IR/RegionKindInterface.td"
include "mlir/IR/SymbolInterfaces.td"
include "mlir/Interfaces/CallInterfaces.td"
include "mlir/Interfaces/ControlFlowInterfaces.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class Ostrel_Op<string mnemonic, list<Trait> traits = []>
    : Op<OstrelDialect, mnemonic, traits>;

//===----------------------------------------------------------------------===//
// Property kinds
//===----------------------------------------------------------------------===//

// The brell attributes as operation properties.
def InnerSymProp : Attr<CPred<"::llvm::isa<::vantric::brell::InnerSymAttr>($_self)">,
                        "Inner symbol definition"> {
  let storageType = "::vantric::brell::InnerSymAttr";
  let returnType = "::vantric::brell::InnerSymAttr";
  let convertFromStorage = "$_self";
}

def InnerRefProp : Attr<CPred<"::llvm::isa<::vantric::brell::InnerRefAttr>($_self)">,
                        "Refer to a name inside a module"> {
  let storageType = "::vantric::brell::InnerRefAttr";
  let returnType = "::vantric::brell::InnerRefAttr";
  let convertFromStorage = "$_self";
}

//===----------------------------------------------------------------------===//
// Design
//===----------------------------------------------------------------------===//

def DesignOp : Ostrel_Op<"design", [
    SingleBlock, NoTerminator, NoRegionArguments,
    DeclareOpInterfaceMethods<Symbol>,
    InnerSymbolTable,
    IsolatedFromAbove]> {
  let summary = "The root of a design: its classes and containers";
  let description = [{
    A named, isolated region holding the classes and containers of one
    design. It is a symbol of its parent and the inner-symbol table in which
    every inner reference `@design::@name` is resolved.

    ```mlir
    ostrel.design @top {
      ostrel.class sym @Adder {}
    }
    ```
  }];
  let arguments = (ins SymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$body);
  let assemblyFormat = "$sym_name attr-dict-with-keyword $body";
}

//===----------------------------------------------------------------------===//
// Classes and containers
//===----------------------------------------------------------------------===//

def ClassOp : Ostrel_Op<"class", [
    SingleBlock, NoTerminator, HasParent<"DesignOp">,
    IsolatedFromAbove,
    DeclareOpInterfaceMethods<RegionKindInterface>,
    InnerSymbolOpInterface, NamedInnerSymbolInterface, ScopeOpInterface,
    DeclareOpInterfaceMethods<ModuleOpInterface, ["getModuleNameAttr"]>]> {
  let summary = "A class: a unit with ports, wires, variables and methods";
  let description = [{
    A named, isolated unit directly inside a design. Its body is a graph
    region holding ports, wires, variables, instances, paths, port accesses
    and methods. The optional string is a display name; the inner symbol is
    the name every reference uses.

    ```mlir
    ostrel.class "adder" sym @Adder {
      %in = ostrel.port.input "in" sym @in : i32
    }
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym, OptionalAttr<StrAttr>:$name);
  let regions = (region SizedRegion<1>:$body);
  let assemblyFormat = [{
    ($name^)? `sym` $inner_sym attr-dict-with-keyword $body
  }];
}

def ContainerOp : Ostrel_Op<"container", [
    SingleBlock, NoTerminator, NoRegionArguments,
    HasParent<"DesignOp, ClassOp">,
    InnerSymbolOpInterface, NamedInnerSymbolInterface, ScopeOpInterface,
    IsolatedFromAbove,
    DeclareOpInterfaceMethods<ModuleOpInterface, ["getModuleNameAttr"]>,
    DeclareOpInterfaceMethods<RegionKindInterface>]> {
  let summary = "A container: a unit of ports, wires and instances";
  let description = [{
    A named, isolated unit inside a design or a class. Its body is a graph
    region like a class body, without methods. `top_level` marks a
    top-level container.

    ```mlir
    ostrel.container sym @Core top_level {
      %a = ostrel.instance @a, <@top::@Adder>
    }
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym, UnitAttr:$isTopLevel,
                       OptionalAttr<StrAttr>:$name);
  let regions = (region SizedRegion<1>:$body);
  let assemblyFormat = [{
    ($name^)? `sym` $inner_sym (`top_level` $isTopLevel^)?
    attr-dict-with-keyword $body
  }];
  let skipDefaultBuilders = 1;
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$innerSym, "bool":$isTopLevel,
                   "::mlir::StringAttr":$name), [{
      build($_builder, $_state,
            ::vantric::brell::InnerSymAttr::get($_builder.getStringAttr(innerSym)),
            isTopLevel, name);
    }]>,
    OpBuilder<(ins "::vantric::brell::InnerSymAttr":$innerSym,
                   "bool":$isTopLevel, "::mlir::StringAttr":$name)>
  ];
}

//===----------------------------------------------------------------------===//
// Instances
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Paths and port access
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Ports and wires
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Port reads and writes
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Variables
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Methods, calls and returns
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Static blocks
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Inline static block markers
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Pipeline header
//===----------------------------------------------------------------------===//

#endif // OSTREL_OPS_TD
