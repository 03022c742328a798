//===- PrintHierarchy.cpp - Instance hierarchy as Graphviz DOT ------------===//
//
// Units (classes and containers, the nodes of each design's instance graph)
// become record nodes listing their ports; instances become edges from the
// unit holding them to the unit they instantiate, one edge per pair of
// units. Each design is a cluster of one graph, so that instances reaching
// into another design are drawn as well. The pass runs once on the module,
// so one writer owns the output.
//
//===----------------------------------------------------------------------===//

#include "ostrel/Analysis/InstanceGraph.h"
#include "ostrel/IR/OstrelQueries.h"
#include "ostrel/Transforms/Passes.h"

#include "PassOptions.h"

#include "brell/InnerSymbolTable.h"

#include "mlir/Support/FileUtilities.h"

#include "llvm/ADT/StringMap.h"
#include "llvm/ADT/StringSet.h"
#include "llvm/Support/ToolOutputFile.h"

#include <mutex>

namespace vantric::ostrel {
#define GEN_PASS_DEF_PRINTHIERARCHY
#include "ostrel/Transforms/Passes.h.inc"
} // namespace vantric::ostrel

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

/// `text` as a field of a record label, where braces, bars and angle
/// brackets are structure. A backslash is always text: unlike
/// `llvm::DOT::EscapeString`, which keeps `\l`, `\|`, `\{` and `\}` as
/// escapes, and inserts into the string it scans.
static std::string escapeRecordField(StringRef text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '\n':
      escaped += "\\n";
      continue;
    case '\t':
      escaped += "  ";
      continue;
    case '\\':
    case '{':
    case '}':
    case '<':
    case '>':
    case '|':
    case '"':
      escaped += '\\';
      break;
    default:
      break;
    }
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

/// `name` as one component of a node ID: the separators `::` and `/` (and
/// `%`, the escape) are percent-encoded, so that IDs of different units
/// never meet (`@"a::b"` + `@c` against `@a` + `@"b::c"`).
static std::string encodeIdComponent(StringRef name) {
  std::string encoded;
  encoded.reserve(name.size());
  for (char c : name) {
    if (c == '%')
      encoded += "%25";
    else if (c == ':')
      encoded += "%3A";
    else if (c == '/')
      encoded += "%2F";
    else
      encoded += c;
  }
  return encoded;
}

/// The text of an optional name.
static StringRef getText(StringAttr name) {
  return name ? name.getValue() : StringRef();
}

namespace {
/// What the writer draws: which units, and below which of them instances
/// are followed.
struct Selection {
  /// Every unit and edge, without any limit.
  bool all = true;
  /// The drawn units with their level below the nearest start.
  DenseMap<InstanceGraphNode *, int> levels;
};

/// Writes the graph of the designs under a root operation.
class HierarchyWriter {
public:
  /// `flag` is the pass's, for a diagnostic about an option.
  HierarchyWriter(raw_ostream &os, const PrintHierarchyOptions &options,
                  StringRef flag)
      : os(os), options(options), flag(flag) {}

  /// Writes one graph with a cluster for every design nested in `root`;
  /// fails, having reported why, when the options name no unit.
  LogicalResult write(Operation *root);

private:
  /// The node an instance's target names, in whichever design; null when
  /// there is none.
  InstanceGraphNode *getTargetNode(InstanceRecord *record) const;
  /// The ID prefix of a design's own symbol table: none for the designs of
  /// the root, a number per nested module otherwise, so that two modules
  /// each holding a design `@top` get two clusters.
  StringRef getPrefix(const InstanceGraph &graph) const {
    auto it = prefixes.find(graph.getDesign()->getParentOp());
    return it == prefixes.end() ? StringRef() : StringRef(it->second);
  }
  /// The node ID of a unit of `graph`, or of the design's body for a null
  /// inner name: `[<module>/]<design>[::<unit>]`.
  std::string getNodeId(const InstanceGraph &graph, StringRef design,
                        StringAttr unit) const;
  LogicalResult select(Operation *root);
  bool isDrawn(InstanceGraphNode *node) const {
    return selection.all || selection.levels.count(node);
  }
  /// Whether the instances held in a drawn unit are drawn.
  bool expands(InstanceGraphNode *node) const {
    return selection.all || options.depth < 0 ||
           selection.levels.lookup(node) < options.depth;
  }
  void writeDesign(const InstanceGraph &graph);
  void writeUnit(const InstanceGraph &graph, InstanceGraphNode *node);
  void writePortRows(Operation *unit);
  void writeEdges(const InstanceGraph &graph);
  /// Adds one instance to the edge from `source` to the unit `targetName`
  /// names.
  void addEdge(const InstanceGraph &holder, const std::string &source,
               InstanceRecord *record);
  void addExtraNode(const std::string &id, StringRef label, StringRef style);

  raw_ostream &os;
  const PrintHierarchyOptions &options;
  StringRef flag;
  std::unique_ptr<DesignGraphs> designs;
  /// The graphs of the designs drawn: those with a name, in text order.
  SmallVector<const InstanceGraph *> graphs;
  Selection selection;
  /// ID prefixes by the operation holding the designs (see `getPrefix`).
  DenseMap<Operation *, std::string> prefixes;
  /// IDs of the nodes written so far.
  llvm::StringSet<> nodes;
  /// An edge between two units, for all the instances of one in the other.
  struct Edge {
    std::string source, target;
    unsigned count = 0;
    /// The name of the first instance.
    StringRef name;
  };
  /// The edges in the order of their first instance, and their positions
  /// by source and target.
  SmallVector<Edge> edges;
  llvm::StringMap<unsigned> edgeIndex;
  /// Nodes outside the design clusters, written after them.
  std::string tail;
};
} // namespace

InstanceGraphNode *
HierarchyWriter::getTargetNode(InstanceRecord *record) const {
  if (record->getTarget())
    return record->getTarget();
  // Edges are drawn by name, as the instance names its target, whichever
  // kind of unit that is.
  brell::InnerRefAttr target = record->getTargetName();
  const InstanceGraph *holder =
      designs->getGraphOf(record->getInstance().getOperation());
  if (!target || !holder)
    return nullptr;
  auto design = dyn_cast_or_null<DesignOp>(
      holder->getNamespace().lookupTable(target.getModuleRef()));
  const InstanceGraph *graph = design ? designs->lookup(design) : nullptr;
  return graph ? graph->lookup(target.getName()) : nullptr;
}

std::string HierarchyWriter::getNodeId(const InstanceGraph &graph,
                                       StringRef design,
                                       StringAttr unit) const {
  std::string id = (getPrefix(graph) + encodeIdComponent(design)).str();
  if (unit)
    id += "::" + encodeIdComponent(unit.getValue());
  return id;
}

LogicalResult HierarchyWriter::select(Operation *root) {
  if (options.root.empty() && options.depth < 0)
    return success();
  selection.all = false;
  SmallVector<InstanceGraphNode *> queue;
  auto start = [&](InstanceGraphNode *node) {
    if (selection.levels.try_emplace(node, 0).second)
      queue.push_back(node);
  };
  if (!options.root.empty()) {
    StringRef name = StringRef(options.root).ltrim('@');
    for (const InstanceGraph *graph : graphs)
      for (InstanceGraphNode *node : graph->getNodes())
        if (getText(node->getInnerName()) == name)
          start(node);
    if (queue.empty())
      return emitError(UnknownLoc::get(root->getContext()))
             << "--" << flag << ": no class or container is named @" << name;
  } else {
    // The units nothing instantiates, and the top-level containers.
    DenseSet<InstanceGraphNode *> instantiated;
    for (const InstanceGraph *graph : graphs)
      for (InstanceRecord *record : graph->getInstances())
        if (InstanceGraphNode *target = getTargetNode(record))
          instantiated.insert(target);
    for (const InstanceGraph *graph : graphs)
      for (InstanceGraphNode *node : graph->getNodes())
        if (node->isTopLevel() || !instantiated.contains(node))
          start(node);
    // A unit reached only along a cycle that none of these leads into is
    // a start of its own, in text order.
    DenseSet<InstanceGraphNode *> reached(queue.begin(), queue.end());
    SmallVector<InstanceGraphNode *> work(queue.begin(), queue.end());
    auto reach = [&] {
      while (!work.empty())
        for (InstanceRecord *record : work.pop_back_val()->getInstances())
          if (InstanceGraphNode *target = getTargetNode(record))
            if (reached.insert(target).second)
              work.push_back(target);
    };
    reach();
    for (const InstanceGraph *graph : graphs)
      for (InstanceGraphNode *node : graph->getNodes())
        if (reached.insert(node).second) {
          start(node);
          work.push_back(node);
          reach();
        }
  }
  // Breadth first, so that each unit gets its smallest level.
  for (size_t i = 0; i < queue.size(); ++i) {
    InstanceGraphNode *node = queue[i];
    if (!expands(node))
      continue;
    int level = selection.levels.lookup(node);
    for (InstanceRecord *record : node->getInstances())
      if (InstanceGraphNode *target = getTargetNode(record))
        if (selection.levels.try_emplace(target, level + 1).second)
          queue.push_back(target);
  }
  return success();
}

LogicalResult HierarchyWriter::write(Operation *root) {
  designs = std::make_unique<DesignGraphs>(root);
  // A design without a name (unverified IR) cannot be drawn or reached.
  for (const auto &graph : designs->getGraphs()) {
    if (!graph->getDesign().getSymNameAttr())
      continue;
    graphs.push_back(graph.get());
    Operation *holder = graph->getDesign()->getParentOp();
    if (holder != root && !prefixes.count(holder))
      prefixes[holder] = std::to_string(prefixes.size() + 1) + "/";
  }
  if (failed(select(root)))
    return failure();

  os << "digraph \"ostrel\" {\n"
     << "  node [shape=record];\n";
  if (options.rankdir != "TB")
    os << "  rankdir=" << options.rankdir << ";\n";
  for (const InstanceGraph *graph : graphs)
    writeDesign(*graph);
  // Edges need every node of every design: an instance may reach into
  // another design.
  for (const InstanceGraph *graph : graphs)
    writeEdges(*graph);
  os << tail;
  for (const Edge &edge : edges) {
    os << "  \"" << escapeString(edge.source) << "\" -> \""
       << escapeString(edge.target) << "\" [label=\"";
    if (edge.count == 1)
      os << escapeString(edge.name);
    else
      os << edge.count << " instances";
    os << "\"];\n";
  }
  os << "}\n";
  return success();
}

void HierarchyWriter::writeDesign(const InstanceGraph &graph) {
  StringRef name = graph.getDesign().getSymName();
  bool any = llvm::any_of(
      graph.getNodes(), [&](InstanceGraphNode *node) { return isDrawn(node); });
  // With a selection, designs outside it are left out.
  if (!any && !selection.all)
    return;
  os << "  subgraph \"cluster_" << escapeString(getNodeId(graph, name, {}))
     << "\" {\n"
     << "    label=\"design @" << escapeString(name);
  StringRef prefix = getPrefix(graph);
  if (!prefix.empty())
    os << " (module " << prefix.drop_back() << ")";
  os << "\";\n";
  for (InstanceGraphNode *node : graph.getNodes())
    if (isDrawn(node))
      writeUnit(graph, node);
  os << "  }\n";
}

/// A node whose first field repeats the unit's declaration (kind, display
/// name, inner symbol, top-level marker) and whose other fields are its ports.
void HierarchyWriter::writeUnit(const InstanceGraph &graph,
                                InstanceGraphNode *node) {
  Operation *unit = node->getUnit();
  StringRef innerName = getText(node->getInnerName());
  std::string id =
      getNodeId(graph, graph.getDesign().getSymName(), node->getInnerName());
  nodes.insert(id);

  std::string header = unit->getName().stripDialect().str();
  auto named = dyn_cast<NamedInnerSymbolInterface>(unit);
  if (StringAttr displayName = named ? named.getDisplayNameAttr() : nullptr)
    header += " \"" + displayName.getValue().str() + "\"";
  header += " @" + innerName.str();
  if (node->isTopLevel())
    header += " top_level";

  os << "    \"" << escapeString(id) << "\" [label=\"{"
     << escapeRecordField(header);
  if (options.ports)
    writePortRows(unit);
  os << "}\"";
  if (node->isTopLevel())
    os << ", style=bold";
  os << "];\n";
}

/// One field per port directly in the unit's body, in block order:
/// "<direction> <name> : <type>". Wires are internal and left out.
void HierarchyWriter::writePortRows(Operation *unit) {
  for (PortOpInterface port : getPorts(dyn_cast<ScopeOpInterface>(unit))) {
    Type portType = port.getPortType();
    if (port->getNumResults() == 0 || !portType)
      continue;
    std::string row;
    if (auto ref = dyn_cast<PortRefType>(port.getPort().getType()))
      row = stringifyDirection(ref.getDirection()).str() + " ";
    row += port.getNameHint().str() + " : " + printToString(portType);
    os << "|" << escapeRecordField(row) << "\\l";
  }
}

void HierarchyWriter::writeEdges(const InstanceGraph &graph) {
  DesignOp design = graph.getDesign();
  StringRef designName = design.getSymName();
  for (InstanceRecord *record : graph.getInstances()) {
    InstanceGraphNode *parent = record->getParent();
    if (parent->isDesignBody() || !isDrawn(parent) || !expands(parent))
      continue;
    addEdge(graph, getNodeId(graph, designName, parent->getInnerName()),
            record);
  }
  // Instances outside every unit, which the design's body may hold, are
  // drawn from a box of the design itself; they are below no unit, so a
  // selection leaves them out.
  if (!selection.all)
    return;
  for (InstanceRecord *record : graph.getDesignNode()->getInstances()) {
    std::string source = getNodeId(graph, designName, {});
    if (!nodes.contains(source))
      addExtraNode(source, ("design @" + designName).str(), "solid");
    addEdge(graph, source, record);
  }
}

void HierarchyWriter::addEdge(const InstanceGraph &holder,
                              const std::string &source,
                              InstanceRecord *record) {
  brell::InnerRefAttr targetName = record->getTargetName();
  if (!targetName)
    return;
  StringRef targetDesign = targetName.getModuleRef().getValue();
  // A resolved target is named after the design that holds it, in its own
  // module; one that does not resolve, after the holder's module.
  InstanceGraphNode *targetNode = getTargetNode(record);
  const InstanceGraph *targetGraph =
      targetNode ? designs->getGraphOf(targetNode->getUnit()) : nullptr;
  std::string target =
      targetGraph ? getNodeId(*targetGraph, targetDesign, targetName.getName())
                  : getNodeId(holder, targetDesign, targetName.getName());
  // Every drawn unit has its node by now; a target without one is missing
  // or outside the selection.
  if (!nodes.contains(target))
    addExtraNode(
        target,
        ("missing @" + targetDesign + "::@" + targetName.getName().getValue())
            .str(),
        "dashed");
  // Node IDs hold no NUL, so it separates the two ends.
  auto [it, inserted] =
      edgeIndex.try_emplace(source + '\0' + target, edges.size());
  if (inserted)
    edges.push_back({source, target, 0, getText(record->getInstanceName())});
  ++edges[it->second].count;
}

void HierarchyWriter::addExtraNode(const std::string &id, StringRef label,
                                   StringRef style) {
  nodes.insert(id);
  tail += "  \"" + escapeString(id) + "\" [shape=box, style=" + style.str() +
          ", label=\"" + escapeString(label) + "\"];\n";
}

namespace {
struct PrintHierarchyPass
    : public OptionCheckedPass<
          PrintHierarchyPass,
          vantric::ostrel::impl::PrintHierarchyBase<PrintHierarchyPass>> {
  using OptionCheckedPass::OptionCheckedPass;

  LogicalResult verifyOptions(OptionErrorFn report) const {
    if (rankdir != "TB" && rankdir != "LR")
      return report("rankdir must be TB or LR, not '" + rankdir + "'");
    // Left out, `depth` draws every level; given, it must draw one.
    if (depth.hasValue() && depth <= 0)
      return report("depth must be at least 1, not " + Twine(depth));
    return success();
  }

  void runOnOperation() override {
    // The graph is written in one piece: instances of the pass on sibling
    // modules run in parallel, and one graph must not break into another.
    std::string graph;
    llvm::raw_string_ostream graphStream(graph);
    PrintHierarchyOptions options{outputFile, root, depth, ports, rankdir};
    if (failed(HierarchyWriter(graphStream, options, getArgument())
                   .write(getOperation())))
      return signalPassFailure();
    static std::mutex outputMutex;
    std::lock_guard<std::mutex> lock(outputMutex);
    // The graph never goes to standard output, where the IR is printed.
    if (outputFile.empty() || outputFile == "-") {
      llvm::errs() << graph;
    } else {
      std::string error;
      std::unique_ptr<llvm::ToolOutputFile> file =
          openOutputFile(outputFile, &error);
      if (!file) {
        emitError(UnknownLoc::get(&getContext())) << error;
        return signalPassFailure();
      }
      file->os() << graph;
      file->keep();
    }
    markAllAnalysesPreserved();
  }
};
} // namespace
