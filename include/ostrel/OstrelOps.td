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

// An instance of a unit: `<mnemonic> @name, <@design::@unit>`. The result is
// the scope reference naming the unit; it is not written.
class Ostrel_InstanceOpBase<string mnemonic, string targetOp,
                            string targetGetter>
    : Ostrel_Op<mnemonic, [
        InnerSymbolOpInterface,
        DeclareOpInterfaceMethods<InnerRefUserOpInterface>,
        DeclareOpInterfaceMethods<InstanceOpInterface>,
        DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let arguments = (ins InnerSymProp:$inner_sym, InnerRefProp:$targetName);
  let results = (outs Ostrel_ScopeRefType:$result);
  let assemblyFormat = [{
    $inner_sym `,` custom<InstanceTarget>($targetName, type($result))
    attr-dict
  }];
  let builders = [
    OpBuilder<(ins "::vantric::brell::InnerSymAttr":$innerSym,
                   "::vantric::brell::InnerRefAttr":$targetName), [{
      build($_builder, $_state,
            ::vantric::ostrel::ScopeRefType::get($_builder.getContext(),
                                                 targetName),
            innerSym, targetName);
    }]>
  ];
  let extraClassDeclaration = [{
    /// The instantiated unit, or null when the target is missing or is not
    /// a }] # targetOp # [{.
    }] # targetOp # [{ }] # targetGetter # [{(
        const ::vantric::brell::InnerRefNamespace &ns);
    /// The instantiated unit as a plain operation; null as above.
    ::mlir::Operation *getReferencedModule(
        const ::vantric::brell::InnerRefNamespace &ns);
  }];
}

def InstanceOp : Ostrel_InstanceOpBase<"instance", "ClassOp", "getClass"> {
  let summary = "An instance of a class";
  let description = [{
    Places a copy of a class in the enclosing unit and yields a scope
    reference to it. The instance's inner symbol is its name.

    ```mlir
    %adder = ostrel.instance @adder, <@top::@Adder>
    ```
  }];
}

def ContainerInstanceOp
    : Ostrel_InstanceOpBase<"container.instance", "ContainerOp",
                            "getContainer"> {
  let summary = "An instance of a container";
  let description = [{
    Places a copy of a container in the enclosing unit and yields a scope
    reference to it.

    ```mlir
    %core = ostrel.container.instance @core, <@top::@Core>
    ```
  }];
}

//===----------------------------------------------------------------------===//
// Paths and port access
//===----------------------------------------------------------------------===//

def PathStepArrayAttr
    : TypedArrayAttrBase<PathStepAttr, "Path step array attribute">;

def PathOp : Ostrel_Op<"path", [
    DeclareOpInterfaceMethods<InnerRefUserOpInterface>, Pure,
    DeclareOpInterfaceMethods<InferTypeOpInterface>,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let summary = "A scope reference reached through the instance hierarchy";
  let description = [{
    Follows a list of steps from the unit the path stands in: a parent step
    goes one level up, a child step into the named instance. The result has
    the type of the last step, which must name a unit.

    ```mlir
    %parent.b = ostrel.path [
      #ostrel.step<parent : !ostrel.scoperef>,
      #ostrel.step<child, @b : !ostrel.scoperef<@top::@B>>]
    ```
  }];
  let arguments = (ins PathStepArrayAttr:$path);
  let results = (outs Ostrel_ScopeRefType:$result);
  let assemblyFormat = "custom<PathSteps>($path) attr-dict";
  let hasCanonicalizeMethod = 1;
}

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
