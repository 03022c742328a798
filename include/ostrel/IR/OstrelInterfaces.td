//===- OstrelInterfaces.td - Operation interfaces ----------*- tablegen -*-===//

#ifndef OSTREL_INTERFACES_TD
#define OSTREL_INTERFACES_TD

include "mlir/IR/OpBase.td"
include "brell/BrellOpInterfaces.td"
include "support/InstanceGraphInterfaces.td"

def NamedInnerSymbolInterface : OpInterface<"NamedInnerSymbolInterface",
                                            [InnerSymbolOpInterface]> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    An operation with an inner symbol and a human-readable name hint: the
    `name` attribute when set, otherwise the inner symbol's name.
  }];
  let methods = [
    InterfaceMethod<"The `name` attribute; null when it is not set.",
      "::mlir::StringAttr", "getDisplayNameAttr", (ins), [{}], [{
        return $_op.getNameAttr();
      }]>,
    InterfaceMethod<"The `name` attribute if set, else the inner name.",
      "::mlir::StringAttr", "getNameHintAttr", (ins), [{}], [{
        if (::mlir::StringAttr name = $_op.getNameAttr())
          return name;
        if (::vantric::brell::InnerSymAttr sym = $_op.getInnerSymAttr())
          return sym.getSymIfExists(0);
        return {};
      }]>,
    InterfaceMethod<"The text of the name hint.",
      "::llvm::StringRef", "getNameHint", (ins), [{}], [{
        auto hint = $_op.getNameHintAttr();
        return hint ? hint.getValue() : ::llvm::StringRef();
      }]>,
  ];
}

def PortOpInterface : OpInterface<"PortOpInterface",
                                  [InnerSymbolOpInterface,
                                   NamedInnerSymbolInterface]> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    A port or a wire: a named operation whose first result is the port
    reference through which it is read and written.
  }];
  let methods = [
    InterfaceMethod<"The port's type: the data type of a port, the port "
                    "reference type of a wire.",
      "::mlir::Type", "getPortType", (ins)>,
    InterfaceMethod<"The port reference, the first result.",
      "::mlir::Value", "getPort", (ins), [{}], [{
        return $_op->getResult(0);
      }]>,
    InterfaceMethod<"Whether this is a wire inside its unit rather than a "
                    "port on the unit's boundary.",
      "bool", "isWire", (ins)>,
    InterfaceMethod<"The fixed direction of the port's or wire's reference.",
      "::vantric::ostrel::Direction", "getDirection", (ins)>,
    InterfaceMethod<"The type of the values carried: the port's type, or "
                    "the data type of a wire's reference.",
      "::mlir::Type", "getDataType", (ins), [{}], [{
        return ::vantric::ostrel::detail::getCarriedType($_op.getPortType());
      }]>,
  ];
  let extraClassDeclaration = [{
    /// Whether this is an input port of its unit.
    bool isInputPort() {
      return !isWire() && getDirection() == ::vantric::ostrel::Direction::In;
    }
    /// Whether this is an output port of its unit.
    bool isOutputPort() {
      return !isWire() &&
             getDirection() == ::vantric::ostrel::Direction::Out;
    }
  }];
}

def ScopeOpInterface : OpInterface<"ScopeOpInterface",
                                   [InnerSymbolOpInterface,
                                    NamedInnerSymbolInterface]> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    A class or container: a named unit whose single body block holds ports,
    wires, variables, instances and, in a class, methods. Its direct
    children are found by inner name.
  }];
  let methods = [
    InterfaceMethod<"The body block, or null when there is none.",
      "::mlir::Block *", "getBodyBlock", (ins), [{}], [{
        // A generically built scope may lack its region or its block.
        if ($_op->getNumRegions() == 0 || $_op->getRegion(0).empty())
          return nullptr;
        return &$_op->getRegion(0).front();
      }]>,
    InterfaceMethod<"The scope's inner name.",
      "::mlir::StringAttr", "getScopeName", (ins), [{}], [{
        if (::vantric::brell::InnerSymAttr sym = $_op.getInnerSymAttr())
          return sym.getSymIfExists(0);
        return {};
      }]>,
    InterfaceMethod<"The first direct child of the body, in block order, "
                    "whose inner name is `name`; null if none.",
      "::mlir::Operation *", "lookupInnerSym", (ins "::llvm::StringRef":$name),
      [{}], [{
        return ::vantric::ostrel::detail::lookupInnerSymInScope(
            $_op.getBodyBlock(), name);
      }]>,
    InterfaceMethod<"Whether the unit is a root of the hierarchy by its own "
                    "mark (a top-level container).",
      "bool", "isTopLevelUnit", (ins), [{}], [{
        return false;
      }]>,
    InterfaceMethod<"The port or wire directly in the body named `portName`; "
                    "a null handle if none.",
      "::vantric::ostrel::PortOpInterface", "lookupPort",
      (ins "::llvm::StringRef":$portName), [{}], [{
        return ::llvm::dyn_cast_or_null<::vantric::ostrel::PortOpInterface>(
            $_op.lookupInnerSym(portName));
      }]>,
  ];
  let verify = [{ return ::vantric::ostrel::verifyScopeOpInterface($_op); }];
}

def UnitInstanceOpInterface : OpInterface<"UnitInstanceOpInterface",
                                          [InstanceOpInterface]> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    An instance of a class or container: the inner reference naming its
    target, and the target it resolves to when that is a unit of the kind
    the instance places. The instance graph and the lookups are written
    against this interface, so a new kind of instance is declared here and
    in the dialect only.
  }];
  let methods = [
    InterfaceMethod<"The reference naming the instantiated unit; null in "
                    "unverified IR.",
      "::vantric::brell::InnerRefAttr", "getTargetNameAttr", (ins)>,
    InterfaceMethod<"The instantiated unit, resolved through `ns`; null when "
                    "the target is missing or of another kind.",
      "::mlir::Operation *", "getReferencedModule",
      (ins "const ::vantric::brell::InnerRefNamespace &":$ns)>,
  ];
}

def MethodLikeOpInterface : OpInterface<"MethodLikeOpInterface"> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    A method or dataflow method: a named body with a function type.
  }];
  let methods = [
    // Implemented here rather than by the operation's accessor of the same
    // name, which assumes the operation has passed its own checks: a
    // terminator asks for the type while verifying.
    InterfaceMethod<"The method's function type; null when the method has "
                    "none.",
      "::mlir::FunctionType", "getFunctionType", (ins), [{
        if (::mlir::TypeAttr type = $_op.getFunctionTypeAttr())
          return ::llvm::dyn_cast<::mlir::FunctionType>(type.getValue());
        return {};
      }]>,
    InterfaceMethod<"The method's name, its inner symbol.",
      "::mlir::StringAttr", "getMethodName", (ins), [{}], [{
        if (::vantric::brell::InnerSymAttr sym = $_op.getInnerSymAttr())
          return sym.getSymIfExists(0);
        return {};
      }]>,
  ];
}

def BlockOpInterface : OpInterface<"BlockOpInterface"> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    A static block: its terminator returns values of the types given by
    `getInternalResultTypes`, one per result of the block operation.
  }];
  let methods = [
    InterfaceMethod<"The types the block's terminator must return.",
      "::llvm::SmallVector<::mlir::Type, 6>", "getInternalResultTypes", (ins)>,
  ];
}

def DeclarationOpInterface : OpInterface<"DeclarationOpInterface"> {
  let cppNamespace = "::vantric::ostrel";
  let description = [{
    An operation that declares something a user refers to by name: a
    design, a class or container, a port or wire, a variable, an instance or
    a method. Tools such as the language server name it to users by its
    kind, which each operation states once in its definition.
  }];
  let methods = [
    StaticInterfaceMethod<"The kind of declaration as tools name it to "
                          "users, such as \"class\" or \"input port\".",
      "::llvm::StringRef", "getDeclarationKind", (ins)>,
  ];
}

#endif // OSTREL_INTERFACES_TD
