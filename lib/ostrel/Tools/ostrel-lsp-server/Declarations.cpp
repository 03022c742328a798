//===- Declarations.cpp - What hover and the outline say of one -----------===//
//
// Every kind name and every per-operation piece of hover and outline text
// is written in `describeDeclaration`, one case per operation. The cases
// read the operations through their accessors and interfaces only; each is
// what the operation would answer itself if it described itself.
//
//===----------------------------------------------------------------------===//

#include "Declarations.h"

#include "ostrel/IR/OstrelInterfaces.h"
#include "ostrel/IR/OstrelOps.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/IR/OstrelTypes.h"

#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::lspserver;
namespace lsp = llvm::lsp;

std::string vantric::ostrel::lspserver::spellRef(brell::InnerRefAttr ref) {
  return ("@" + ref.getRoot().getValue() + "::@" + ref.getName().getValue())
      .str();
}

/// The type of the data a port or wire carries.
static Type getDataType(PortOpInterface port) {
  Type type = port.getPortType();
  if (auto ref = dyn_cast<PortRefType>(type))
    return ref.getPortType();
  return type;
}

/// The direction of the reference a port or wire yields.
static Direction getDirection(PortOpInterface port) {
  auto ref = dyn_cast<PortRefType>(port.getPort().getType());
  return ref ? ref.getDirection() : Direction::Out;
}

/// "\n\nPorts:" and a line per verified port of `unit`, as hover lists them.
static void printPorts(Operation *unit, const DeclarationContext &context,
                       raw_ostream &os) {
  auto scope = dyn_cast<ScopeOpInterface>(unit);
  if (!scope || !scope.getBodyBlock())
    return;
  std::string list;
  llvm::raw_string_ostream listOs(list);
  for (PortOpInterface port : getPorts(scope)) {
    if (!context.isVerified(port))
      continue;
    StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(port);
    listOs << "\n- "
           << (getDirection(port) == Direction::In ? "input" : "output")
           << " `@" << (sym ? sym.getValue() : "") << "` : `"
           << getDataType(port) << "`";
  }
  os << "\n\nPorts:" << (list.empty() ? " none" : list);
}

/// `@name(%a: i32, ...) -> results` in a Markdown code block.
static void printSignature(StringAttr name, FunctionType type,
                           ArrayAttr argNames, raw_ostream &os) {
  os << "\n\n```mlir\n@" << (name ? name.getValue() : "") << "(";
  if (type) {
    for (auto [i, input] : llvm::enumerate(type.getInputs())) {
      if (i)
        os << ", ";
      StringAttr argName = argNames && i < argNames.size()
                               ? dyn_cast<StringAttr>(argNames[i])
                               : StringAttr();
      if (argName)
        os << "%" << argName.getValue() << ": ";
      os << input;
    }
    os << ") -> ";
    if (type.getNumResults() == 1) {
      os << type.getResult(0);
    } else {
      os << "(";
      llvm::interleaveComma(type.getResults(), os);
      os << ")";
    }
  } else {
    os << ")";
  }
  os << "\n```";
}

Declaration vantric::ostrel::lspserver::describeDeclaration(
    Operation *op, const DeclarationContext &context) {
  Declaration decl;
  decl.name = brell::InnerSymbolTable::getInnerSymbol(op);
  decl.hoverKind = op->getName().getStringRef();
  llvm::TypeSwitch<Operation *>(op)
      .Case<ClassOp, ContainerOp, InputPortOp, OutputPortOp, InputWireOp,
            OutputWireOp>(
          [&](auto named) { decl.displayName = named.getNameAttr(); });
  if (!context.isVerified(op)) {
    decl.hoverDetail = " (does not verify)";
    return decl;
  }

  llvm::raw_string_ostream hover(decl.hoverDetail);
  llvm::raw_string_ostream outline(decl.outlineDetail);
  auto setKind = [&](StringRef kind, lsp::SymbolKind symbolKind) {
    decl.kind = decl.hoverKind = kind;
    decl.symbolKind = symbolKind;
  };
  auto describePort = [&](PortOpInterface port, StringRef kind,
                          lsp::SymbolKind symbolKind) {
    setKind(kind, symbolKind);
    hover << "\n\nDirection: `"
          << (getDirection(port) == Direction::In ? "in" : "out")
          << "`, type: `" << getDataType(port) << "`";
    outline << " : " << getDataType(port);
  };
  auto describeInstance = [&](brell::InnerRefAttr target, StringRef kind) {
    setKind(kind, lsp::SymbolKind::Object);
    if (!target)
      return;
    hover << " of `" << spellRef(target) << "`";
    if (Operation *unit = context.ns.lookupOp(target))
      printPorts(unit, context, hover);
    else
      hover << " (unresolved)";
    outline << " of " << spellRef(target);
  };
  auto describeMethod = [&](MethodLikeOpInterface method, ArrayAttr argNames,
                            StringRef kind) {
    setKind(kind, lsp::SymbolKind::Method);
    FunctionType type = method.getFunctionType();
    printSignature(decl.name, type, argNames, hover);
    if (type)
      outline << " : " << type;
  };

  llvm::TypeSwitch<Operation *>(op)
      .Case([&](DesignOp design) {
        setKind("design", lsp::SymbolKind::Module);
        decl.name = design.getSymNameAttr();
        unsigned classes = 0, containers = 0;
        for (Operation &child : design.getBody().front()) {
          classes += isa<ClassOp>(child);
          containers += isa<ContainerOp>(child);
        }
        hover << "\n\nClasses: " << classes << ", containers: " << containers
              << " (outside classes)";
      })
      .Case([&](ClassOp unit) {
        setKind("class", lsp::SymbolKind::Class);
        printPorts(unit, context, hover);
      })
      .Case([&](ContainerOp unit) {
        setKind("container", lsp::SymbolKind::Struct);
        if (unit.getIsTopLevel())
          decl.hoverKind = "top-level container";
        printPorts(unit, context, hover);
      })
      .Case([&](InputPortOp port) {
        describePort(port, "input port", lsp::SymbolKind::Property);
      })
      .Case([&](OutputPortOp port) {
        describePort(port, "output port", lsp::SymbolKind::Property);
      })
      .Case([&](InputWireOp wire) {
        describePort(wire, "input wire", lsp::SymbolKind::Field);
      })
      .Case([&](OutputWireOp wire) {
        describePort(wire, "output wire", lsp::SymbolKind::Field);
      })
      .Case([&](VarOp var) {
        setKind("variable", lsp::SymbolKind::Variable);
        hover << "\n\nType: `" << var.getType() << "`";
        outline << " : " << var.getType();
      })
      .Case([&](InstanceOp instance) {
        describeInstance(instance.getTargetNameAttr(), "instance");
      })
      .Case([&](ContainerInstanceOp instance) {
        describeInstance(instance.getTargetNameAttr(), "container instance");
      })
      .Case([&](MethodOp method) {
        describeMethod(method, method.getArgNamesAttr(), "method");
      })
      .Case([&](DataflowMethodOp method) {
        describeMethod(method, method.getArgNamesAttr(), "dataflow method");
      });
  return decl;
}
