//===- Declarations.cpp - What hover and the outline say of one -----------===//
//
// Each operation names its kind of declaration itself
// (`DeclarationOpInterface`); every other per-operation piece of hover and
// outline text is written in `describeDeclaration`, one case per operation.
// The cases read the operations through their accessors and interfaces
// only.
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

// Prints a type the first time it is asked for and answers later requests for the same type from
// the map, so ports that share a type cost one print between them.
StringRef TypeSpellings::get(Type type) {
  auto [it, inserted] = spellings.try_emplace(type);
  if (inserted) {
    // Created on the first print and passed to each later one, so the printer need not set up its
    // state again for every type.
    if (!state)
      state = std::make_unique<AsmState>(type.getContext());
    std::string text;
    llvm::raw_string_ostream os(text);
    type.print(os, *state);
    // `text` ends with this block, so the map has to keep the copy that `saver` makes; the
    // returned reference points into that copy.
    it->second = saver.save(text);
  }
  return it->second;
}

std::string
vantric::ostrel::lspserver::formatOutlineDetail(const Declaration &decl) {
  // The stream appends to the kind already in `detail`. `outlineDetail` brings its own leading
  // separator, so kind `class`, display name `Top` and detail ` : i32` would give `class "Top" :
  // i32`.
  std::string detail = decl.kind.str();
  llvm::raw_string_ostream os(detail);
  if (decl.displayName) {
    os << " \"";
    llvm::printEscapedString(decl.displayName.getValue(), os);
    os << "\"";
  }
  os << decl.outlineDetail;
  return detail;
}

std::string vantric::ostrel::lspserver::spellRef(brell::InnerRefAttr ref) {
  return ("@" + ref.getRoot().getValue() + "::@" + ref.getName().getValue())
      .str();
}

/// The type of the data a port or wire carries.
static Type getDataType(PortOpInterface port) {
  // A reference type is unwrapped one level to the type it refers to; any other type is already
  // the data type.
  Type type = port.getPortType();
  if (auto ref = dyn_cast<PortRefType>(type))
    return ref.getPortType();
  return type;
}

/// The direction of the reference a port or wire yields.
static Direction getDirection(PortOpInterface port) {
  // Read from the type of the value the operation yields, not from `getPortType`. A value that is
  // not a port reference counts as `Out`, so hover shows it as an output.
  auto ref = dyn_cast<PortRefType>(port.getPort().getType());
  return ref ? ref.getDirection() : Direction::Out;
}

/// "\n\nPorts:" and a line per verified port of `unit`, as hover lists them.
static void printPorts(Operation *unit, const DeclarationContext &context,
                       raw_ostream &os) {
  // An operation that is no scope, or has no body, gets no text at all, while a scope without
  // verified ports gets `Ports: none`. The lines are gathered in `list` first to tell the two
  // apart.
  auto scope = dyn_cast<ScopeOpInterface>(unit);
  if (!scope || !scope.getBodyBlock())
    return;
  std::string list;
  llvm::raw_string_ostream listOs(list);
  for (PortOpInterface port : getPorts(scope)) {
    // Skipped before the port's symbol and types are read, so one broken port does not keep the
    // others from being listed.
    if (!context.isVerified(port))
      continue;
    StringAttr sym = brell::InnerSymbolTable::getInnerSymbol(port);
    listOs << "\n- "
           << (getDirection(port) == Direction::In ? "input" : "output")
           << " `@" << (sym ? sym.getValue() : "") << "` : `"
           << context.types.get(getDataType(port)) << "`";
  }
  os << "\n\nPorts:" << (list.empty() ? " none" : list);
}

/// `@name(%a: i32, ...) -> results` in a Markdown code block.
static void printSignature(StringAttr name, FunctionType type,
                           ArrayAttr argNames, TypeSpellings &types,
                           raw_ostream &os) {
  // A method `run` with an input `a` of type `i32` and one `i32` result reads `@run(%a: i32) ->
  // i32`; without results it ends in `-> ()`. A null `type` leaves empty parentheses and no arrow.
  os << "\n\n```mlir\n@" << (name ? name.getValue() : "") << "(";
  if (type) {
    for (auto [i, input] : llvm::enumerate(type.getInputs())) {
      if (i)
        os << ", ";
      // The names may be absent, fewer than the inputs, or not strings; such an input is shown by
      // its type alone.
      StringAttr argName = argNames && i < argNames.size()
                               ? dyn_cast<StringAttr>(argNames[i])
                               : StringAttr();
      if (argName)
        os << "%" << argName.getValue() << ": ";
      os << types.get(input);
    }
    os << ") -> ";
    if (type.getNumResults() == 1) {
      os << types.get(type.getResult(0));
    } else {
      os << "(";
      llvm::interleaveComma(type.getResults(), os,
                            [&](Type result) { os << types.get(result); });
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
  // Holds for all operations but a verified design, whose case below replaces it with the design's
  // own symbol name.
  decl.name = brell::InnerSymbolTable::getInnerSymbol(op);
  decl.hoverKind = op->getName().getStringRef();
  // Done before the check below, so an operation that does not verify still keeps its display
  // name.
  llvm::TypeSwitch<Operation *>(op)
      .Case<ClassOp, ContainerOp, InputPortOp, OutputPortOp, InputWireOp,
            OutputWireOp>(
          [&](auto named) { decl.displayName = named.getNameAttr(); });
  // Leaving here keeps the cases below from reading an operation whose types and attributes may
  // not be what their accessors expect. `symbolKind` stays unset, and completion offers no
  // declaration without one.
  if (!context.isVerified(op)) {
    decl.hoverDetail = " (does not verify)";
    return decl;
  }

  // Each operation names its own kind; the cases below add the outline's
  // symbol kind and what hover and the outline say beyond the kind.
  auto declaration = dyn_cast<DeclarationOpInterface>(op);
  if (!declaration)
    return decl;
  // Sets both kinds to the same text, so a case that wants another `hoverKind` must change it
  // after this call.
  auto setKind = [&](lsp::SymbolKind symbolKind) {
    decl.kind = decl.hoverKind = declaration.getDeclarationKind();
    decl.symbolKind = symbolKind;
  };

  // What only hover shows is not written for the outline.
  std::string unused;
  // Without hover the text goes to `unused` and is dropped, but the operands of each `<<` are
  // still evaluated. Costlier steps, such as listing ports or resolving a target, therefore test
  // `withHover` themselves.
  llvm::raw_string_ostream hover(context.withHover ? decl.hoverDetail : unused);
  llvm::raw_string_ostream outline(decl.outlineDetail);
  TypeSpellings &types = context.types;
  auto describePort = [&](PortOpInterface port, lsp::SymbolKind symbolKind) {
    setKind(symbolKind);
    hover << "\n\nDirection: `"
          << (getDirection(port) == Direction::In ? "in" : "out")
          << "`, type: `" << types.get(getDataType(port)) << "`";
    outline << " : " << types.get(getDataType(port));
  };
  auto describeInstance = [&](UnitInstanceOpInterface instance) {
    setKind(lsp::SymbolKind::Object);
    brell::InnerRefAttr target = instance.getTargetNameAttr();
    if (!target)
      return;
    hover << " of `" << spellRef(target) << "`";
    // The target is looked up for hover alone; the outline names it whether or not it resolves.
    if (context.withHover) {
      if (Operation *unit = instance.getReferencedModule(context.ns))
        printPorts(unit, context, hover);
      else
        hover << " (unresolved)";
    }
    outline << " of " << spellRef(target);
  };
  auto describeMethod = [&](MethodLikeOpInterface method, ArrayAttr argNames) {
    setKind(lsp::SymbolKind::Method);
    FunctionType type = method.getFunctionType();
    if (context.withHover)
      printSignature(decl.name, type, argNames, types, hover);
    if (type)
      outline << " : " << types.get(type);
  };

  // The first matching case wins. An operation that matches none keeps the operation name as its
  // hover kind and has no symbol kind.
  llvm::TypeSwitch<Operation *>(op)
      .Case([&](DesignOp design) {
        setKind(lsp::SymbolKind::Module);
        decl.name = design.getSymNameAttr();
        if (!context.withHover)
          return;
        unsigned classes = 0, containers = 0;
        // Looks at direct children only: a design with two classes, one of them holding a
        // container, and one container beside them counts 2 classes and 1 container.
        for (Operation &child : design.getBody().front()) {
          classes += isa<ClassOp>(child);
          containers += isa<ContainerOp>(child);
        }
        hover << "\n\nClasses: " << classes << ", containers: " << containers
              << " (outside classes)";
      })
      .Case([&](ClassOp unit) {
        setKind(lsp::SymbolKind::Class);
        if (context.withHover)
          printPorts(unit, context, hover);
      })
      .Case([&](ContainerOp unit) {
        setKind(lsp::SymbolKind::Struct);
        // Changes the hover text only; `kind`, which the outline detail starts with, stays as the
        // operation gave it.
        if (unit.getIsTopLevel())
          decl.hoverKind = "top-level container";
        if (context.withHover)
          printPorts(unit, context, hover);
      })
      .Case([&](InputPortOp port) {
        describePort(port, lsp::SymbolKind::Property);
      })
      .Case([&](OutputPortOp port) {
        describePort(port, lsp::SymbolKind::Property);
      })
      .Case(
          [&](InputWireOp wire) { describePort(wire, lsp::SymbolKind::Field); })
      .Case([&](OutputWireOp wire) {
        describePort(wire, lsp::SymbolKind::Field);
      })
      .Case([&](VarOp var) {
        setKind(lsp::SymbolKind::Variable);
        hover << "\n\nType: `" << types.get(var.getType()) << "`";
        outline << " : " << types.get(var.getType());
      })
      .Case(
          [&](UnitInstanceOpInterface instance) { describeInstance(instance); })
      .Case([&](MethodOp method) {
        describeMethod(method, method.getArgNamesAttr());
      })
      .Case([&](DataflowMethodOp method) {
        describeMethod(method, method.getArgNamesAttr());
      });
  return decl;
}
