//===- InstanceGraphInterfaces.td - Instance graph ---------*- tablegen -*-===//

#ifndef SUPPORT_INSTANCEGRAPHINTERFACES_TD
#define SUPPORT_INSTANCEGRAPHINTERFACES_TD

include "mlir/IR/OpBase.td"

def ModuleOpInterface : OpInterface<"ModuleOpInterface"> {
  let cppNamespace = "::vantric::igraph";
  let description = [{
    A unit that can be instantiated: a node of the instance graph.
  }];
  let methods = [
    InterfaceMethod<"The name instances refer to the unit by.",
      "::mlir::StringAttr", "getModuleNameAttr", (ins)>,
    InterfaceMethod<"The text of the module name.",
      "::llvm::StringRef", "getModuleName", (ins), [{}], [{
        auto name = $_op.getModuleNameAttr();
        return name ? name.getValue() : ::llvm::StringRef();
      }]>,
  ];
}

def InstanceOpInterface : OpInterface<"InstanceOpInterface"> {
  let cppNamespace = "::vantric::igraph";
  let description = [{
    An instance of one or more units: an edge of the instance graph.
  }];
  let methods = [
    InterfaceMethod<"The name of the instance.",
      "::llvm::StringRef", "getInstanceName", (ins)>,
    InterfaceMethod<"The name of the instance as an attribute.",
      "::mlir::StringAttr", "getInstanceNameAttr", (ins)>,
    InterfaceMethod<"The module names of the units the instance may be of.",
      "::mlir::ArrayAttr", "getReferencedModuleNamesAttr", (ins)>,
    InterfaceMethod<[{
        Whether the instance refers to at least one unit. The verifier asks
        this instead of for the names, which an implementation may have to
        build as a new attribute: verification, which runs on many threads,
        should not need new uniqued objects.
      }],
      "bool", "hasReferencedModules", (ins), [{}], [{
        auto names = $_op.getReferencedModuleNamesAttr();
        return names && !names.empty();
      }]>,
    InterfaceMethod<"The texts of the referenced module names.",
      "::llvm::SmallVector<::llvm::StringRef, 1>", "getReferencedModuleNames",
      (ins), [{}], [{
        ::llvm::SmallVector<::llvm::StringRef, 1> names;
        if (auto array = $_op.getReferencedModuleNamesAttr())
          for (auto name : array.template getAsRange<::mlir::StringAttr>())
            names.push_back(name.getValue());
        return names;
      }]>,
  ];
  let verify = [{
    return ::vantric::igraph::detail::verifyInstanceOpInterface($_op);
  }];
}

#endif // SUPPORT_INSTANCEGRAPHINTERFACES_TD
