//===- HierarchyDot.cpp - Instance hierarchy as Graphviz DOT --------------===//
//
// Units (classes and containers, the instance graph's modules) become record
// nodes listing their ports; instances become edges from the unit holding
// them to the unit they instantiate. Each design is a cluster of one graph,
// so that instances reaching into another design are drawn as well.
//
//===----------------------------------------------------------------------===//

#include "HierarchyDot.h"

#include "ostrel/OstrelOps.h"
#include "support/InstanceGraphInterfaces.h"

#include "mlir/Pass/Pass.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Support/FileUtilities.h"

#include "llvm/ADT/StringSet.h"
#include "llvm/Support/ToolOutputFile.h"

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;

/// `text` as the body of a double-quoted DOT string.
static std::string escapeString(StringRef text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"' || c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

/// `text` as part of a record label field, where braces, bars and angle
/// brackets are structure; the result goes into a double-quoted string.
static std::string escapeRecordField(StringRef text) {
  std::string escaped;
  for (char c : text) {
    if (StringRef("{}|<>").contains(c) || c == '"' || c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

/// `value` printed to a string.
template <typename T> static std::string printToString(T value) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << value;
  return text;
}

/// The node ID of a unit: the design and the unit's inner name.
static std::string getNodeId(StringRef design, StringRef unit) {
  return (design + "::" + unit).str();
}

/// The inner name of `op`, or an empty string.
static StringRef getInnerName(Operation *op) {
  auto symOp = dyn_cast<brell::InnerSymbolOpInterface>(op);
  if (!symOp)
    return {};
  return symOp.getInnerName().value_or(StringRef());
}

namespace {
/// Writes the graph of the designs under a root operation.
class HierarchyWriter {
public:
  explicit HierarchyWriter(raw_ostream &os) : os(os) {}

  /// Writes one graph with a cluster for every design nested in `root`.
  void write(Operation *root);

private:
  void writeDesign(DesignOp design);
  void writeUnit(StringRef design, Operation *unit);
  void writePortRows(Operation *unit);
  void writeInstance(DesignOp design, igraph::InstanceOpInterface instance);
  std::string getSourceNode(DesignOp design, Operation *instance);
  std::pair<StringRef, SmallVector<StringRef, 1>>
  getTargets(DesignOp design, igraph::InstanceOpInterface instance);
  void addExtraNode(const std::string &id, StringRef label, StringRef style);

  raw_ostream &os;
  /// IDs of the nodes written so far.
  llvm::StringSet<> nodes;
  /// Nodes and edges outside the design clusters, written after them.
  std::string tail;
};

} // namespace

void HierarchyWriter::write(Operation *root) {
  os << "digraph \"ostrel\" {\n"
     << "  node [shape=record];\n";
  SmallVector<DesignOp> designs;
  root->walk<WalkOrder::PreOrder>([&](DesignOp design) {
    designs.push_back(design);
    return WalkResult::skip();
  });
  for (DesignOp design : designs)
    writeDesign(design);
  // Edges need every node of every design: an instance may reach into
  // another design.
  for (DesignOp design : designs)
    design.walk<WalkOrder::PreOrder>([&](igraph::InstanceOpInterface instance) {
      writeInstance(design, instance);
    });
  os << tail << "}\n";
}

void HierarchyWriter::writeDesign(DesignOp design) {
  StringRef name = design.getSymName();
  os << "  subgraph \"cluster_" << escapeString(name) << "\" {\n"
     << "    label=\"design @" << escapeString(name) << "\";\n";
  design.walk<WalkOrder::PreOrder>(
      [&](igraph::ModuleOpInterface unit) { writeUnit(name, unit); });
  os << "  }\n";
}

/// A node whose first field repeats the unit's declaration (kind, display
/// name, inner symbol, top-level marker) and whose other fields are its ports.
void HierarchyWriter::writeUnit(StringRef design, Operation *unit) {
  StringRef innerName = getInnerName(unit);
  std::string id = getNodeId(design, innerName);
  nodes.insert(id);

  std::string header = unit->getName().stripDialect().str();
  auto container = dyn_cast<ContainerOp>(unit);
  StringAttr displayName;
  if (auto cls = dyn_cast<ClassOp>(unit))
    displayName = cls.getNameAttr();
  else if (container)
    displayName = container.getNameAttr();
  if (displayName)
    header += " \"" + displayName.getValue().str() + "\"";
  header += " @" + innerName.str();
  bool topLevel = container && container.getIsTopLevel();
  if (topLevel)
    header += " top_level";

  os << "    \"" << escapeString(id) << "\" [label=\"{"
     << escapeRecordField(header);
  writePortRows(unit);
  os << "}\"";
  if (topLevel)
    os << ", style=bold";
  os << "];\n";
}

/// One field per port directly in the unit's body, in block order:
/// "<direction> <name> : <type>". Wires answer the port interface too, with
/// their reference type as port type; they are internal and left out.
void HierarchyWriter::writePortRows(Operation *unit) {
  auto scope = dyn_cast<ScopeOpInterface>(unit);
  Block *body = scope ? scope.getBodyBlock() : nullptr;
  if (!body)
    return;
  for (Operation &op : *body) {
    auto port = dyn_cast<PortOpInterface>(&op);
    if (!port || op.getNumResults() == 0)
      continue;
    Type portType = port.getPortType();
    Type refType = port.getPort().getType();
    if (!portType || portType == refType)
      continue;
    std::string row;
    if (auto ref = dyn_cast<PortRefType>(refType))
      row = stringifyDirection(ref.getDirection()).str() + " ";
    row += port.getNameHint().str() + " : " + printToString(portType);
    os << "|" << escapeRecordField(row) << "\\l";
  }
}

void HierarchyWriter::writeInstance(DesignOp design,
                                    igraph::InstanceOpInterface instance) {
  std::string source = getSourceNode(design, instance);
  auto [targetDesign, targetUnits] = getTargets(design, instance);
  for (StringRef unit : targetUnits) {
    std::string target = getNodeId(targetDesign, unit);
    if (!nodes.contains(target))
      addExtraNode(target,
                   "missing @" + targetDesign.str() + "::@" + unit.str(),
                   "dashed");
    tail += "  \"" + escapeString(source) + "\" -> \"" + escapeString(target) +
            "\" [label=\"" + escapeString(instance.getInstanceName()) +
            "\"];\n";
  }
}

/// The unit holding `instance`; the design itself when no unit does.
std::string HierarchyWriter::getSourceNode(DesignOp design,
                                           Operation *instance) {
  StringRef name = design.getSymName();
  for (Operation *parent = instance->getParentOp(); parent && parent != design;
       parent = parent->getParentOp())
    if (isa<igraph::ModuleOpInterface>(parent))
      return getNodeId(name, getInnerName(parent));
  std::string id = name.str();
  if (!nodes.contains(id))
    addExtraNode(id, "design @" + name.str(), "solid");
  return id;
}

/// The design and the units an instance refers to. The instance-graph
/// interface names the units; the design comes from the inner reference of
/// the two ostrel instances, and is the instance's own design for any other.
std::pair<StringRef, SmallVector<StringRef, 1>>
HierarchyWriter::getTargets(DesignOp design,
                            igraph::InstanceOpInterface instance) {
  brell::InnerRefAttr target;
  if (auto op = dyn_cast<InstanceOp>(*instance))
    target = op.getTargetNameAttr();
  else if (auto op = dyn_cast<ContainerInstanceOp>(*instance))
    target = op.getTargetNameAttr();
  StringRef targetDesign =
      target ? target.getModuleRef().getValue() : design.getSymName();
  return {targetDesign, instance.getReferencedModuleNames()};
}

void HierarchyWriter::addExtraNode(const std::string &id, StringRef label,
                                   StringRef style) {
  nodes.insert(id);
  tail += "  \"" + escapeString(id) + "\" [shape=box, style=" + style.str() +
          ", label=\"" + escapeString(label) + "\"];\n";
}

namespace {
struct PrintHierarchyPass
    : public PassWrapper<PrintHierarchyPass, OperationPass<>> {
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(PrintHierarchyPass)

  PrintHierarchyPass() = default;
  // Options are copied by the pass manager after construction.
  PrintHierarchyPass(const PrintHierarchyPass &other) : PassWrapper(other) {}

  StringRef getArgument() const final { return "ostrel-print-hierarchy"; }
  StringRef getDescription() const final {
    return "Write the instance hierarchy of each design as a Graphviz graph";
  }

  void runOnOperation() override {
    std::string error;
    std::unique_ptr<llvm::ToolOutputFile> file =
        openOutputFile(outputFile, &error);
    if (!file) {
      emitError(getOperation()->getLoc()) << error;
      return signalPassFailure();
    }
    HierarchyWriter(file->os()).write(getOperation());
    file->keep();
    markAllAnalysesPreserved();
  }

  Option<std::string> outputFile{
      *this, "output",
      llvm::cl::desc("File the graph is written to ('-' for standard output)"),
      llvm::cl::init("-")};
};
} // namespace

void vantric::ostrel::registerPrintHierarchyPass() {
  PassRegistration<PrintHierarchyPass>();
}
