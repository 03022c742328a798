//===- BrellOpInterfaces.td - Inner symbol interfaces ------*- tablegen -*-===//

#ifndef BRELL_OP_INTERFACES_TD
#define BRELL_OP_INTERFACES_TD

include "mlir/IR/OpBase.td"

def InnerSymbolOpInterface : OpInterface<"InnerSymbolOpInterface"> {
  let cppNamespace = "::vantric::brell";
  let description = [{
    An operation that defines inner symbols through its `inner_sym`
    attribute. Every method has a default reading that attribute.
  }];

  let methods = [
    InterfaceMethod<"The symbol naming field 0, or null.",
      "::mlir::StringAttr", "getInnerNameAttr", (ins), [{}], [{
        if (auto attr = this->getOperation()->template getAttrOfType<
                ::vantric::brell::InnerSymAttr>(
                ::vantric::brell::InnerSymbolOpInterface::getInnerSymbolAttrName()))
          return attr.getSymIfExists(0);
        return {};
      }]>,
    InterfaceMethod<"The text of the symbol naming field 0, if any.",
      "::std::optional<::llvm::StringRef>", "getInnerName", (ins), [{}], [{
        auto attr = this->getInnerNameAttr();
        return attr ? ::std::optional<::llvm::StringRef>(attr.getValue())
                    : ::std::nullopt;
      }]>,
    InterfaceMethod<"Define `name` as the only inner symbol.",
      "void", "setInnerSymbol", (ins "::mlir::StringAttr":$name), [{}], [{
        this->getOperation()->setAttr(
            ::vantric::brell::InnerSymbolOpInterface::getInnerSymbolAttrName(),
            ::vantric::brell::InnerSymAttr::get(name));
      }]>,
    InterfaceMethod<"Set the inner symbols; a null or empty one removes them.",
      "void", "setInnerSymbolAttr",
      (ins "::vantric::brell::InnerSymAttr":$sym), [{}], [{
        auto name =
            ::vantric::brell::InnerSymbolOpInterface::getInnerSymbolAttrName();
        if (sym && !sym.empty())
          this->getOperation()->setAttr(name, sym);
        else
          this->getOperation()->removeAttr(name);
      }]>,
    InterfaceMethod<"A reference to field 0 from the enclosing inner-symbol table.",
      "::vantric::brell::InnerRefAttr", "getInnerRef", (ins), [{}], [{
        return ::vantric::brell::getInnerRefTo(this->getOperation());
      }]>,
    InterfaceMethod<"The `inner_sym` attribute, or null.",
      "::vantric::brell::InnerSymAttr", "getInnerSymAttr", (ins), [{}], [{
        return this->getOperation()->template getAttrOfType<
            ::vantric::brell::InnerSymAttr>(
            ::vantric::brell::InnerSymbolOpInterface::getInnerSymbolAttrName());
      }]>,
    InterfaceMethod<"Whether fields other than 0 may carry symbols.",
      "bool", "supportsPerFieldSymbols", (ins), [{}], [{ return false; }]>,
    InterfaceMethod<"The result the symbol names, if not the operation itself.",
      "::std::optional<size_t>", "getTargetResultIndex", (ins), [{}],
      [{ return ::std::nullopt; }]>,
    InterfaceMethod<"The result the symbol names, or null.",
      "::mlir::OpResult", "getTargetResult", (ins), [{}], [{
        auto index = this->getTargetResultIndex();
        if (!index)
          return {};
        return this->getOperation()->getResult(*index);
      }]>,
  ];

  let extraClassDeclaration = [{
    /// The name of the attribute holding the inner symbols.
    static ::llvm::StringRef getInnerSymbolAttrName() { return "inner_sym"; }
  }];

  let verify = [{
    return ::vantric::brell::verifyInnerSymOp(
        ::llvm::cast<::vantric::brell::InnerSymbolOpInterface>($_op));
  }];
}

def InnerRefUserOpInterface : OpInterface<"InnerRefUserOpInterface"> {
  let cppNamespace = "::vantric::brell";
  let description = [{
    An operation that uses inner references. The enclosing namespace calls
    `verifyInnerRefs` once per user when it verifies its contents: through
    the inner-symbol table holding the user, or, for a user outside every
    table, through the user's own verification.
  }];
  let methods = [
    InterfaceMethod<"Check every inner reference of the operation.",
      "::llvm::LogicalResult", "verifyInnerRefs",
      (ins "::vantric::brell::InnerRefNamespace &":$ns)>,
  ];

  // A user inside an inner-symbol table is verified by that table; one
  // outside every table verifies itself against its nearest namespace, once
  // the operation and its regions have passed their own checks.
  let verify = [{
    return ::vantric::brell::detail::verifyInnerRefUserOutsideTables($_op);
  }];
  let verifyWithRegions = 1;
}

// Marks the operation whose nested operations define inner symbols.
def InnerSymbolTable : NativeOpTrait<"InnerSymbolTable"> {
  let cppNamespace = "::vantric::brell::OpTrait";
}

// Marks an operation holding inner-symbol tables that verifies the inner
// references inside them.
def InnerRefNamespace : NativeOpTrait<"InnerRefNamespace"> {
  let cppNamespace = "::vantric::brell::OpTrait";
}

#endif // BRELL_OP_INTERFACES_TD
