//===- OstrelOps.td - ostrel operations --------------------*- tablegen -*-===//

#ifndef OSTREL_OPS_TD
#define OSTREL_OPS_TD

include "ostrel/IR/OstrelDialect.td"
include "ostrel/IR/OstrelInterfaces.td"
include "ostrel/IR/OstrelTypes.td"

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
// Property kinds and shared constraints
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

// Any type but a token type: the data that ports, wires, variables, calls
// and blocks carry.
def Ostrel_DataType
    : Type<CPred<"!::vantric::ostrel::isTokenType($_self)">,
           "any non-token type">;

// Every operation with properties has a parser and a printer side by side
// in C++, in the file of its family under lib/ostrel/IR, whose header shows
// the syntax: the printer that a declared syntax generates materialises
// every property as an attribute only to leave most of them out again,
// which uniques one new dictionary per printed operation. Operations
// without properties keep a declared syntax.

// The kind of declaration an operation is, as tools name it to users.
class DeclarationKind<string kind> {
  code decl = [{
    static ::llvm::StringRef getDeclarationKind() { return "}] # kind # [{"; }
  }];
}

//===----------------------------------------------------------------------===//
// Design
//===----------------------------------------------------------------------===//

def DesignOp : Ostrel_Op<"design", [
    SingleBlock, NoTerminator, NoRegionArguments,
    DeclareOpInterfaceMethods<Symbol>,
    InnerSymbolTable,
    IsolatedFromAbove, DeclarationOpInterface,
    DeclareOpInterfaceMethods<SymbolUserOpInterface>]> {
  let summary = "The root of a design: its classes and containers";
  let description = [{
    A named, isolated region holding the classes and containers of one
    design. It is a symbol of its parent and the inner-symbol table in which
    every inner reference `@design::@name` is resolved. A design verifies
    what it holds by itself; the inner references of the module are resolved
    when the module verifies its symbol uses, where every design is held, so
    that a design verified on its own thread never reads another.

    ```mlir
    ostrel.design @top {
      ostrel.class sym @Adder {}
    }
    ```

    Syntax:

    ```
    operation ::= `ostrel.design` $sym_name attr-dict-with-keyword $body
    ```
  }];
  let arguments = (ins SymbolNameAttr:$sym_name);
  let regions = (region SizedRegion<1>:$body);
  let hasCustomAssemblyFormat = 1;
  // Besides the generated builders, which leave the body region empty: one
  // that creates the body block and, when `bodyBuilder` is given, calls it
  // with the builder at the start of the block.
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$symName,
                   "::llvm::function_ref<void(::mlir::OpBuilder &)>":$bodyBuilder)>
  ];
  let extraClassDeclaration = DeclarationKind<"design">.decl;
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Classes and containers
//===----------------------------------------------------------------------===//

def ClassOp : Ostrel_Op<"class", [
    GraphRegionNoTerminator, HasParent<"DesignOp">,
    IsolatedFromAbove,
    InnerSymbolOpInterface, NamedInnerSymbolInterface, ScopeOpInterface,
    DeclareOpInterfaceMethods<ModuleOpInterface, ["getModuleNameAttr"]>,
    DeclarationOpInterface]> {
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

    Syntax:

    ```
    operation ::= `ostrel.class` ($name^)? `sym` $inner_sym attr-dict-with-keyword $body
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym, OptionalAttr<StrAttr>:$name);
  let regions = (region SizedRegion<1>:$body);
  let hasCustomAssemblyFormat = 1;
  // Besides the generated builders, which leave the body region empty: one
  // that creates the body block. Inner names are design-wide; a frontend
  // gets fresh ones from brell::InnerSymbolNamespace.
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$innerSym, "::mlir::StringAttr":$name)>
  ];
  let extraClassDeclaration = DeclarationKind<"class">.decl;
}

def ContainerOp : Ostrel_Op<"container", [
    GraphRegionNoTerminator, NoRegionArguments,
    HasParent<"DesignOp, ClassOp">,
    InnerSymbolOpInterface, NamedInnerSymbolInterface,
    DeclareOpInterfaceMethods<ScopeOpInterface, ["isTopLevelUnit"]>,
    IsolatedFromAbove,
    DeclareOpInterfaceMethods<ModuleOpInterface, ["getModuleNameAttr"]>,
    DeclarationOpInterface]> {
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

    Syntax:

    ```
    operation ::= `ostrel.container` ($name^)? `sym` $inner_sym (`top_level` $isTopLevel^)?
                  attr-dict-with-keyword $body
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym, UnitAttr:$isTopLevel,
                       OptionalAttr<StrAttr>:$name);
  let regions = (region SizedRegion<1>:$body);
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = DeclarationKind<"container">.decl;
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
                            string targetGetter, string kind>
    : Ostrel_Op<mnemonic, [
        InnerSymbolOpInterface,
        DeclareOpInterfaceMethods<InnerRefUserOpInterface>,
        DeclareOpInterfaceMethods<InstanceOpInterface,
                                  ["hasReferencedModules"]>,
        UnitInstanceOpInterface,
        DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>,
        DeclarationOpInterface]> {
  let arguments = (ins InnerSymProp:$inner_sym, InnerRefProp:$targetName);
  let results = (outs Ostrel_ScopeRefType:$result);
  let hasCustomAssemblyFormat = 1;
  let builders = [
    OpBuilder<(ins "::vantric::brell::InnerSymAttr":$innerSym,
                   "::vantric::brell::InnerRefAttr":$targetName), [{
      build($_builder, $_state,
            ::vantric::ostrel::ScopeRefType::get($_builder.getContext(),
                                                 targetName),
            innerSym, targetName);
    }]>,
    OpBuilder<(ins "::llvm::StringRef":$innerSym,
                   "::vantric::brell::InnerRefAttr":$targetName), [{
      build($_builder, $_state,
            ::vantric::brell::InnerSymAttr::get($_builder.getStringAttr(innerSym)),
            targetName);
    }]>,
    // An instance of `target`, which must stand in a design: the target
    // reference is the unit's, `<@design::@unit>`.
    OpBuilder<(ins "::llvm::StringRef":$innerSym, targetOp:$target), [{
      build($_builder, $_state, innerSym,
            ::vantric::brell::getInnerRefTo(target.getOperation()));
    }]>
  ];
  let extraClassDeclaration = DeclarationKind<kind>.decl # [{
    /// The instantiated unit, or null when the target is missing or is not
    /// a }] # targetOp # [{.
    }] # targetOp # [{ }] # targetGetter # [{(
        const ::vantric::brell::InnerRefNamespace &ns);
    /// The instantiated unit as a plain operation; null as above.
    ::mlir::Operation *getReferencedModule(
        const ::vantric::brell::InnerRefNamespace &ns);
  }];
}

def InstanceOp
    : Ostrel_InstanceOpBase<"instance", "ClassOp", "getClass", "instance"> {
  let summary = "An instance of a class";
  let description = [{
    Places a copy of a class in the enclosing unit and yields a scope
    reference to it. The instance's inner symbol is its name.

    ```mlir
    %adder = ostrel.instance @adder, <@top::@Adder>
    ```

    Syntax:

    ```
    operation ::= `ostrel.instance` $inner_sym `,` custom<InstanceTarget>($targetName, type($result))
                  attr-dict
    ```
  }];
}

def ContainerInstanceOp
    : Ostrel_InstanceOpBase<"container.instance", "ContainerOp",
                            "getContainer", "container instance"> {
  let summary = "An instance of a container";
  let description = [{
    Places a copy of a container in the enclosing unit and yields a scope
    reference to it.

    ```mlir
    %core = ostrel.container.instance @core, <@top::@Core>
    ```

    Syntax:

    ```
    operation ::= `ostrel.container.instance` $inner_sym `,` custom<InstanceTarget>($targetName, type($result))
                  attr-dict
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

    Syntax:

    ```
    operation ::= `ostrel.path` custom<PathSteps>($path) attr-dict
    ```
  }];
  let arguments = (ins PathStepArrayAttr:$path);
  let results = (outs Ostrel_ScopeRefType:$result);
  let hasCustomAssemblyFormat = 1;
  let hasCanonicalizeMethod = 1;
  // Besides the generated builders: the path of child steps into each of
  // `instances` in turn (the first stands in the unit the path stands in,
  // each next one in the target of the one before), each step typed by its
  // instance's target. `instances` must not be empty.
  let builders = [
    OpBuilder<(ins
      "::llvm::ArrayRef<::vantric::ostrel::UnitInstanceOpInterface>":$instances)>
  ];
}

def GetPortOp : Ostrel_Op<"get_port", [
    Pure,
    DeclareOpInterfaceMethods<InnerRefUserOpInterface>,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let summary = "A reference to a port of the scope a scope reference names";
  let description = [{
    Turns a scope reference and the inner name of a port in that scope into
    a reference to the port. Whether the port exists directly in the scope's
    body, and whether its type is the value type of the result, is checked
    against the design. The direction of the result is not compared with
    the port's: an input port may be reached through an `out` reference.

    ```mlir
    %a.in.ref = ostrel.get_port %a, @in
        : !ostrel.scoperef<@top::@Adder> -> !ostrel.portref<in i32>
    ```

    Syntax:

    ```
    operation ::= `ostrel.get_port` $scope `,` $portSymbol `:` qualified(type($scope)) `->`
                  qualified(type($result)) attr-dict
    ```
  }];
  let arguments = (ins Ostrel_ScopeRefType:$scope,
                       FlatSymbolRefAttr:$portSymbol);
  let results = (outs Ostrel_PortRefType:$result);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let builders = [
    OpBuilder<(ins "::mlir::Value":$scope, "::mlir::StringAttr":$portName,
                   "::mlir::Type":$valueType,
                   "::vantric::ostrel::Direction":$direction), [{
      build($_builder, $_state,
            ::vantric::ostrel::PortRefType::get($_builder.getContext(),
                                                valueType, direction),
            scope, portName.getValue());
    }]>,
    // The access of `port`, already resolved, through `scope`: the port's
    // inner name, its type and the direction of its reference.
    OpBuilder<(ins "::mlir::Value":$scope,
                   "::vantric::ostrel::PortOpInterface":$port)>
  ];
  let extraClassDeclaration = [{
    /// The port this operation refers to, or a null handle when the scope
    /// does not resolve or holds no port of that name directly in its body.
    PortOpInterface getPort(const ::vantric::brell::InnerRefNamespace &ns);
  }];
}

//===----------------------------------------------------------------------===//
// Ports and wires
//===----------------------------------------------------------------------===//

// An input or output port declaration; `direction` is the enumerator of the
// fixed direction of its reference.
class Ostrel_PortDeclOp<string mnemonic, string direction, string kind,
                        list<Trait> traits = []>
    : Ostrel_Op<mnemonic, [
        HasParent<"ClassOp, ContainerOp">,
        InnerSymbolOpInterface, NamedInnerSymbolInterface,
        DeclareOpInterfaceMethods<PortOpInterface>,
        DeclareOpInterfaceMethods<InferTypeOpInterface>,
        DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>,
        DeclarationOpInterface]
        # traits> {
  let arguments = (ins InnerSymProp:$inner_sym,
                       TypeAttrOf<Ostrel_DataType>:$type,
                       OptionalAttr<StrAttr>:$name);
  let results = (outs Ostrel_PortRefType:$port);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$innerSym, "::mlir::Type":$type,
                   CArg<"::mlir::StringAttr", "{}">:$name), [{
      build($_builder, $_state,
            ::vantric::brell::InnerSymAttr::get($_builder.getStringAttr(innerSym)),
            type, name);
    }]>
  ];
  let extraClassDeclaration = DeclarationKind<kind>.decl # [{
    /// The fixed direction of the port's reference.
    static ::vantric::ostrel::Direction getPortDirection() {
      return ::vantric::ostrel::Direction::}] # direction # [{;
    }
  }];
}

def InputPortOp : Ostrel_PortDeclOp<"port.input", "In", "input port"> {
  let summary = "An input port of a class or container";
  let description = [{
    Declares an input port carrying values of the given type and yields its
    `in` reference. The optional string is a name hint; the inner symbol is
    the name through which other scopes reach the port.

    ```mlir
    %a = ostrel.port.input "a" sym @a : i32
    ```

    Syntax:

    ```
    operation ::= `ostrel.port.input` ($name^)? `sym` $inner_sym `:` $type attr-dict
    ```
  }];
}

def OutputPortOp : Ostrel_PortDeclOp<"port.output", "Out", "output port"> {
  let summary = "An output port of a class or container";
  let description = [{
    Declares an output port carrying values of the given type and yields its
    `out` reference. When the port is written exactly once through that
    reference, canonicalisation forwards the written value to the reads of
    the port.

    ```mlir
    %q = ostrel.port.output sym @q : i1
    ```

    Syntax:

    ```
    operation ::= `ostrel.port.output` ($name^)? `sym` $inner_sym `:` $type attr-dict
    ```
  }];
  let hasCanonicalizeMethod = 1;
}

// A wire: a port reference paired with a plain value inside a scope. Its
// port type is its reference type.
class Ostrel_WireOp<string mnemonic, string direction, string kind,
                    list<Trait> traits = []>
    : Ostrel_Op<mnemonic, [
        HasParent<"ClassOp, ContainerOp">,
        InnerSymbolOpInterface, NamedInnerSymbolInterface,
        DeclareOpInterfaceMethods<PortOpInterface>,
        DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>,
        DeclarationOpInterface]
        # traits> {
  let arguments = (ins InnerSymProp:$inner_sym, OptionalAttr<StrAttr>:$name);
  let hasCanonicalizeMethod = 1;
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = DeclarationKind<kind>.decl # [{
    /// The fixed direction of the wire's reference.
    static ::vantric::ostrel::Direction getPortDirection() {
      return ::vantric::ostrel::Direction::}] # direction # [{;
    }
  }];
}

def InputWireOp : Ostrel_WireOp<"wire.input", "In", "input wire", [
    TypesMatchWith<"the rhs type dictates the inner type of the rhs portref type",
                   "output", "port",
                   "::vantric::ostrel::PortRefType::get($_self.getContext(), "
                   "$_self, ::vantric::ostrel::Direction::In)">]> {
  let summary = "A wire whose value comes from writes to its reference";
  let description = [{
    Yields an `in` reference that others write and the value that comes out
    of the wire. A wire written exactly once is replaced by the written
    value under canonicalisation.

    ```mlir
    %w, %w.out = ostrel.wire.input @w : i32
    ```

    Syntax:

    ```
    operation ::= `ostrel.wire.input` $inner_sym `:` type($output) attr-dict
    ```
  }];
  let results = (outs Ostrel_PortRefType:$port, Ostrel_DataType:$output);
  let builders = [
    OpBuilder<(ins "::mlir::StringAttr":$symName, "::mlir::Type":$type,
                   "::mlir::StringAttr":$name), [{
      build($_builder, $_state,
            ::vantric::ostrel::PortRefType::get($_builder.getContext(), type,
                                                getPortDirection()),
            type, ::vantric::brell::InnerSymAttr::get(symName), name);
    }]>,
    OpBuilder<(ins "::llvm::StringRef":$innerSym, "::mlir::Type":$type,
                   CArg<"::mlir::StringAttr", "{}">:$name), [{
      build($_builder, $_state, $_builder.getStringAttr(innerSym), type, name);
    }]>
  ];
}

def OutputWireOp : Ostrel_WireOp<"wire.output", "Out", "output wire", [
    TypesMatchWith<"the rhs type dictates the inner type of the rhs portref type",
                   "input", "port",
                   "::vantric::ostrel::PortRefType::get($_self.getContext(), "
                   "$_self, ::vantric::ostrel::Direction::Out)">]> {
  let summary = "A wire whose reference reads the given value";
  let description = [{
    Takes a value and yields an `out` reference through which it is read. A
    wire read exactly once is replaced by its value under canonicalisation.

    ```mlir
    %o = ostrel.wire.output @o, %v : i32
    ```

    Syntax:

    ```
    operation ::= `ostrel.wire.output` $inner_sym `,` $input `:` type($input) attr-dict
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym, Ostrel_DataType:$input,
                       OptionalAttr<StrAttr>:$name);
  let results = (outs Ostrel_PortRefType:$port);
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$innerSym, "::mlir::Value":$input,
                   CArg<"::mlir::StringAttr", "{}">:$name), [{
      build($_builder, $_state,
            ::vantric::brell::InnerSymAttr::get($_builder.getStringAttr(innerSym)),
            input, name);
    }]>
  ];
}

//===----------------------------------------------------------------------===//
// Port reads and writes
//===----------------------------------------------------------------------===//

def PortReadOp : Ostrel_Op<"port.read", [
    Pure,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>,
    TypesMatchWith<"the inner type of the lhs portref type dictates the rhs type",
                   "port", "result",
                   "::llvm::cast<::vantric::ostrel::PortRefType>($_self)"
                   ".getPortType()">]> {
  let summary = "Reads the value of a port or wire";
  let description = [{
    Yields the current value carried by the referenced port or wire. The
    direction of the reference plays no part.

    ```mlir
    %a.val = ostrel.port.read %a : !ostrel.portref<in i32>
    ```
  }];
  let arguments = (ins Ostrel_PortRefType:$port);
  let results = (outs Ostrel_DataType:$result);
  let assemblyFormat = "$port attr-dict `:` qualified(type($port))";
}

def PortWriteOp : Ostrel_Op<"port.write", [
    TypesMatchWith<"the inner type of the lhs portref type dictates the rhs type",
                   "port", "value",
                   "::llvm::cast<::vantric::ostrel::PortRefType>($_self)"
                   ".getPortType()">]> {
  let summary = "Drives a value into a port or wire";
  let description = [{
    Writes a value of the reference's data type through the reference. The
    direction of the reference plays no part.

    ```mlir
    ostrel.port.write %q, %v : !ostrel.portref<out i1>
    ```
  }];
  let arguments = (ins Ostrel_PortRefType:$port, Ostrel_DataType:$value);
  let assemblyFormat = "$port `,` $value attr-dict `:` qualified(type($port))";
}

//===----------------------------------------------------------------------===//
// Variables
//===----------------------------------------------------------------------===//

def VarOp : Ostrel_Op<"var", [InnerSymbolOpInterface, DeclarationOpInterface]> {
  let summary = "A variable: named state held as a memref";
  let description = [{
    Declares a variable of a memref type. Other scopes reach it through
    `ostrel.get_var` when it stands directly in a class or container body.

    ```mlir
    ostrel.var @counter : memref<i32>
    ```

    Syntax:

    ```
    operation ::= `ostrel.var` $inner_sym `:` $type attr-dict
    ```
  }];
  let arguments = (ins InnerSymProp:$inner_sym,
                       TypeAttrBase<"::mlir::MemRefType", "any memref type">:$type);
  let hasCustomAssemblyFormat = 1;
  let builders = [
    OpBuilder<(ins "::llvm::StringRef":$innerSym,
                   "::mlir::MemRefType":$type), [{
      build($_builder, $_state,
            ::vantric::brell::InnerSymAttr::get($_builder.getStringAttr(innerSym)),
            ::mlir::TypeAttr::get(type));
    }]>
  ];
  let extraClassDeclaration = DeclarationKind<"variable">.decl;
}

def GetVarOp : Ostrel_Op<"get_var", [
    DeclareOpInterfaceMethods<InnerRefUserOpInterface>,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let summary = "The memref of a variable of the scope a scope reference names";
  let description = [{
    Yields the memref of the variable named by `varName` directly in the
    scope the operand refers to. The variable's existence and type are
    checked against the design.

    ```mlir
    %counter = ostrel.get_var %s, @counter
        : !ostrel.scoperef<@Top::@Acc> -> memref<i32>
    ```

    Syntax:

    ```
    operation ::= `ostrel.get_var` $scope `,` $varName attr-dict `:` qualified(type($scope)) `->`
                  type($result)
    ```
  }];
  let arguments = (ins Ostrel_ScopeRefType:$scope, FlatSymbolRefAttr:$varName);
  let results = (outs MemRefOf<[Ostrel_DataType]>:$result);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let builders = [
    // The access of `var`, already resolved, through `scope`: the
    // variable's inner name and its memref type.
    OpBuilder<(ins "::mlir::Value":$scope, "::vantric::ostrel::VarOp":$var), [{
      build($_builder, $_state, var.getType(), scope,
            ::vantric::brell::InnerSymbolTable::getInnerSymbol(var)
                .getValue());
    }]>
  ];
  let extraClassDeclaration = [{
    /// The variable this operation refers to, or null when the scope does
    /// not resolve or holds no variable of that name directly in its body.
    VarOp getVar(const ::vantric::brell::InnerRefNamespace &ns);
  }];
}

//===----------------------------------------------------------------------===//
// Methods, calls and returns
//===----------------------------------------------------------------------===//

// A method or dataflow method: a named body with a function type and
// argument names, written `<mnemonic> @name(%a: i32)  -> i32 {...}`.
class Ostrel_MethodOpBase<string mnemonic, string kind, list<Trait> traits>
    : Ostrel_Op<mnemonic, !listconcat(traits, [DeclarationOpInterface])> {
  let arguments = (ins InnerSymProp:$inner_sym,
                       TypeAttrOf<FunctionType>:$function_type,
                       ArrayAttr:$argNames,
                       OptionalAttr<DictArrayAttr>:$arg_attrs,
                       OptionalAttr<DictArrayAttr>:$res_attrs);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  // Besides the generated builders: one that creates the entry block with an
  // argument per input of `functionType`, named by `argNames`. The body's
  // terminator is left to the caller. Inner names are design-wide; a
  // frontend gets fresh ones from brell::InnerSymbolNamespace.
  let builders = [
    OpBuilder<(ins "::mlir::StringAttr":$name,
                   "::mlir::FunctionType":$functionType,
                   "::llvm::ArrayRef<::llvm::StringRef>":$argNames)>,
    OpBuilder<(ins "::llvm::StringRef":$name,
                   "::mlir::FunctionType":$functionType,
                   "::llvm::ArrayRef<::llvm::StringRef>":$argNames), [{
      build($_builder, $_state, $_builder.getStringAttr(name), functionType,
            argNames);
    }]>
  ];
  let extraClassDeclaration = DeclarationKind<kind>.decl;
}

def MethodOp : Ostrel_MethodOpBase<"method", "method", [
    HasParent<"ClassOp">, AutomaticAllocationScope,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmBlockArgumentNames"]>,
    IsolatedFromAbove, InnerSymbolOpInterface, MethodLikeOpInterface]> {
  let summary = "A method of a class";
  let description = [{
    A callable unit of a class. Its body is an ordinary control-flow region
    whose entry block's arguments are the method's arguments; `ostrel.return`
    ends it. Calls can name only this kind of method.

    The header's argument names are the stored `argNames`. Names it cannot
    spell as SSA names (a name the printer has to change, or a list of
    another length) follow it after `argNames`.

    ```mlir
    ostrel.method @add(%a: i32, %b: i32)  -> i32 {
      ostrel.return %a : i32
    }
    ostrel.method @apply(%a_b: i32)  -> () argNames ["a b"]
    ```
  }];
  let regions = (region AnyRegion:$body);
}

def DataflowMethodOp : Ostrel_MethodOpBase<"method.df", "dataflow method", [
    SingleBlock, SingleBlockImplicitTerminator<"ReturnOp">,
    HasParent<"ClassOp">,
    RegionKindInterface, HasOnlyGraphRegion,
    FineGrainedDataflowRegionOpInterface,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmBlockArgumentNames"]>,
    IsolatedFromAbove, InnerSymbolOpInterface, MethodLikeOpInterface]> {
  let summary = "A dataflow method of a class";
  let description = [{
    A method whose body is a single-block graph region: an unordered
    dataflow netlist in which a value may be used above its definition. The
    block ends with `ostrel.return`.

    ```mlir
    ostrel.method.df @step(%x: i32)  -> i32 {
      ostrel.return %x : i32
    }
    ```
  }];
  let regions = (region SizedRegion<1>:$body);
}

// A terminator handing values back to its parent:
// `<mnemonic> %a, %b : i32, i1`.
class Ostrel_ReturnOpBase<string mnemonic, list<Trait> traits>
    : Ostrel_Op<mnemonic, !listconcat(traits, [
        Pure,
        DeclareOpInterfaceMethods<RegionBranchTerminatorOpInterface,
                                  ["getSuccessorRegions"]>,
        ReturnLike, Terminator])> {
  let arguments = (ins Variadic<Ostrel_DataType>:$retValues);
  let builders = [
    OpBuilder<(ins), [{
      build($_builder, $_state, ::mlir::ValueRange());
    }]>
  ];
  let assemblyFormat = [{
    ($retValues^)? attr-dict (`:` type($retValues)^)?
  }];
  let hasVerifier = 1;
}

def ReturnOp : Ostrel_ReturnOpBase<"return", [
    HasParent<"MethodOp, DataflowMethodOp">]> {
  let summary = "Returns from a method";
  let description = [{
    Ends a method body, handing back values of the method's result types.

    ```mlir
    ostrel.return %s, %v : i32, i1
    ```
  }];
}

def CallOp : Ostrel_Op<"call", [
    DeclareOpInterfaceMethods<InnerRefUserOpInterface>,
    DeclareOpInterfaceMethods<ArgAndResultAttrsOpInterface>,
    DeclareOpInterfaceMethods<CallOpInterface,
                              ["resolveCallable", "resolveCallableInTable"]>]> {
  let summary = "Calls a method by inner reference";
  let description = [{
    Calls the method the inner reference names. The operand and result
    types are written at the call site; the reference must name an
    `ostrel.method` of the design.

    ```mlir
    %r = ostrel.call <@top::@add>(%x, %y) : (i32, i32) -> i32
    ```

    Syntax:

    ```
    operation ::= `ostrel.call` $callee `(` $operands `)` attr-dict `:` functional-type($operands, results)
    ```
  }];
  let arguments = (ins InnerRefProp:$callee,
                       Variadic<Ostrel_DataType>:$operands);
  let results = (outs Variadic<Ostrel_DataType>);
  let hasCustomAssemblyFormat = 1;
  let builders = [
    // A call of `method`, which must stand in a design: the callee is the
    // method's reference and the result types are those of its signature.
    OpBuilder<(ins "::vantric::ostrel::MethodOp":$method,
                   CArg<"::mlir::ValueRange", "{}">:$operands), [{
      build($_builder, $_state, method.getFunctionType().getResults(),
            ::vantric::brell::getInnerRefTo(method), operands);
    }]>
  ];
  let extraClassDeclaration = [{
    /// The called method, or null when the callee names nothing or an
    /// operation other than an `ostrel.method`.
    MethodOp getTarget(const ::vantric::brell::InnerRefNamespace &ns);
  }];
}

//===----------------------------------------------------------------------===//
// Static blocks
//===----------------------------------------------------------------------===//

def Ostrel_ThreadCountAttr : ConfinedAttr<I64Attr, [IntMinValue<1>]>;

// A static block: inputs bound to the arguments of its single body block,
// outputs returned by `ostrel.sblock.return`, and an optional thread limit.
class Ostrel_StaticBlockOpBase<string mnemonic, list<Trait> traits>
    : Ostrel_Op<mnemonic, !listconcat([
        SingleBlock, SingleBlockImplicitTerminator<"BlockReturnOp">],
        traits, [
        AutomaticAllocationScope,
        DeclareOpInterfaceMethods<BlockOpInterface>])> {
  let arguments = (ins Variadic<Ostrel_DataType>:$inputs,
                       OptionalAttr<Ostrel_ThreadCountAttr>:$maxThreads);
  let results = (outs Variadic<Ostrel_DataType>:$outputs);
  let regions = (region SizedRegion<1>:$body);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let skipDefaultBuilders = 1;
  let builders = [
    OpBuilder<(ins "::mlir::TypeRange":$outputs, "::mlir::ValueRange":$inputs,
                   "::mlir::IntegerAttr":$maxThreads)>
  ];
}

def StaticBlockOp : Ostrel_StaticBlockOpBase<"sblock", []> {
  let summary = "A static block";
  let description = [{
    A single-block region of work whose inputs are bound to its block
    arguments and whose outputs are the values its terminator returns. The
    body may also use values defined outside.

    ```mlir
    %r = ostrel.sblock(%a : i32 = %x) -> i32 attributes {maxThreads = 2 : i64} {
      ostrel.sblock.return %a : i32
    }
    ```
  }];
}

def IsolatedStaticBlockOp
    : Ostrel_StaticBlockOpBase<"sblock.isolated", [IsolatedFromAbove]> {
  let summary = "A static block isolated from above";
  let description = [{
    A static block whose body sees only its block arguments and what it
    defines itself.

    ```mlir
    %r = ostrel.sblock.isolated(%a : i32 = %x) -> i32 {
      ostrel.sblock.return %a : i32
    }
    ```
  }];
}

def TambBlockOp : Ostrel_StaticBlockOpBase<"sblock.tamb", [IsolatedFromAbove]> {
  let summary = "An isolated static block with dataflow-control values";
  let description = [{
    An isolated static block whose inputs and outputs are `!tamb.value`
    types. Each block argument carries the inner type of its input, and the
    terminator returns the inner types of the outputs.

    ```mlir
    %r = ostrel.sblock.tamb(%a : !tamb.value<i32> = %x) -> !tamb.value<i32> {
      ostrel.sblock.return %a : i32
    }
    ```
  }];
}

def BlockReturnOp : Ostrel_ReturnOpBase<"sblock.return", [
    HasParent<"StaticBlockOp, IsolatedStaticBlockOp, TambBlockOp">]> {
  let summary = "Returns the outputs of a static block";
  let description = [{
    Ends a static block body; its operands become the block's results.

    ```mlir
    ostrel.sblock.return %v : i32
    ```
  }];
}

//===----------------------------------------------------------------------===//
// Inline static block markers
//===----------------------------------------------------------------------===//

// A marker delimiting a static block written in line in a method body.
class Ostrel_InlineMarkerOpBase<string mnemonic>
    : Ostrel_Op<mnemonic, [HasParent<"MethodOp">]> {
  let builders = [
    OpBuilder<(ins), [{
      build($_builder, $_state, ::mlir::TypeRange());
    }]>
  ];
  let assemblyFormat = "attr-dict";
}

def InlineStaticBlockBeginOp
    : Ostrel_InlineMarkerOpBase<"sblock.inline.begin"> {
  let summary = "Opens an inline static block";
  let description = [{
    Marks the start of a stretch of a method body that forms a static block
    without a region of its own; `ostrel.sblock.inline.end` closes it.

    ```mlir
    ostrel.sblock.inline.begin
    ostrel.sblock.inline.end
    ```
  }];
  let extraClassDeclaration = [{
    /// The first end marker at or after this one in its block, or null.
    InlineStaticBlockEndOp getEndOp();
  }];
}

def InlineStaticBlockEndOp : Ostrel_InlineMarkerOpBase<"sblock.inline.end"> {
  let summary = "Closes an inline static block";
  let description = [{
    Marks the end of a stretch opened by `ostrel.sblock.inline.begin`.
  }];
  let extraClassDeclaration = [{
    /// The nearest begin marker at or before this one in its block, or null.
    InlineStaticBlockBeginOp getBeginOp();
  }];
}

//===----------------------------------------------------------------------===//
// Pipeline header
//===----------------------------------------------------------------------===//

def PipelineHeaderOp : Ostrel_Op<"pipeline.header", [
    Pure, DeclareOpInterfaceMethods<InferTypeOpInterface>,
    DeclareOpInterfaceMethods<OpAsmOpInterface, ["getAsmResultNames"]>]> {
  let summary = "The control signals of a pipeline";
  let description = [{
    Yields the clock, reset, go and stall signals of a pipeline. The types
    are fixed and not written.

    ```mlir
    %clock, %reset, %go, %stall = ostrel.pipeline.header
    ```
  }];
  let results = (outs ClockTypeConstraint:$clock, I1:$reset, I1:$go,
                      I1:$stall);
  let assemblyFormat = "attr-dict";
}

#endif // OSTREL_OPS_TD
