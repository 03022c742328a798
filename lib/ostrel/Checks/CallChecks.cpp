//===- CallChecks.cpp - Calls that do not match their method --------------===//

#include "CheckContext.h"

#include <deque>

using namespace mlir;
using namespace vantric;
using namespace vantric::ostrel;
using namespace vantric::ostrel::checks;

void checks::checkCallSignatures(CheckContext &context) {
  DesignOp design = context.getDesign();
  const InstanceGraph &graph = context.getGraph();
  for (CallOp call : context.getCalls()) {
    brell::InnerRefAttr callee = call.getCalleeAttr();
    if (!callee || callee.getModuleRef() != design.getSymNameAttr())
      continue;
    auto method =
        dyn_cast_or_null<MethodOp>(graph.lookupSymbol(callee.getName()));
    if (!method)
      continue;
    TypeAttr typeAttr = method.getFunctionTypeAttr();
    auto type =
        typeAttr ? dyn_cast<FunctionType>(typeAttr.getValue()) : FunctionType();
    if (!type)
      continue;
    std::string name = atName(callee.getName());
    // Types go into the diagnostic as types, which quotes them.
    TypeRange operands = call->getOperandTypes();
    TypeRange results = call->getResultTypes();
    if (operands.size() != type.getNumInputs()) {
      context.report(call) << "call to " << name << " passes "
                           << operands.size()
                           << " operands, but the method takes "
                           << type.getNumInputs();
      continue;
    }
    auto operandMismatch = llvm::mismatch(operands, type.getInputs());
    if (operandMismatch.first != operands.end()) {
      context.report(call) << "call to " << name << ": operand #"
                           << (operandMismatch.first - operands.begin())
                           << " is " << *operandMismatch.first
                           << ", but the method takes "
                           << *operandMismatch.second;
      continue;
    }
    if (results.size() != type.getNumResults()) {
      context.report(call) << "call to " << name << " expects "
                           << results.size()
                           << " results, but the method returns "
                           << type.getNumResults();
      continue;
    }
    auto resultMismatch = llvm::mismatch(results, type.getResults());
    if (resultMismatch.first != results.end())
      context.report(call) << "call to " << name << ": result #"
                           << (resultMismatch.first - results.begin()) << " is "
                           << *resultMismatch.first
                           << ", but the method returns "
                           << *resultMismatch.second;
  }
}

//===----------------------------------------------------------------------===//
// Call cycles
//===----------------------------------------------------------------------===//

namespace {
/// A call from one method of the design to another: an edge of the call
/// graph, numbered in text order.
struct CallEdge {
  CallOp call;
  unsigned from;
  unsigned to;
  unsigned order;
};
} // namespace

/// The strongly connected components of the graph of `numNodes` nodes whose
/// out-edges `edges[n]` lists, each as the component number of every node;
/// Tarjan's algorithm with an explicit stack, so a long chain of calls does
/// not recurse.
static SmallVector<unsigned>
getComponents(unsigned numNodes,
              ArrayRef<SmallVector<const CallEdge *>> edges) {
  constexpr unsigned kNone = ~0u;
  SmallVector<unsigned> index(numNodes, kNone), lowLink(numNodes, 0),
      component(numNodes, kNone);
  SmallVector<unsigned> stack;
  SmallVector<bool> onStack(numNodes, false);
  // The depth-first path: a node and the position of its next edge.
  SmallVector<std::pair<unsigned, unsigned>> path;
  unsigned nextIndex = 0, nextComponent = 0;
  for (unsigned root = 0; root != numNodes; ++root) {
    if (index[root] != kNone)
      continue;
    auto enter = [&](unsigned node) {
      index[node] = lowLink[node] = nextIndex++;
      stack.push_back(node);
      onStack[node] = true;
      path.push_back({node, 0});
    };
    enter(root);
    while (!path.empty()) {
      auto &[node, next] = path.back();
      if (next < edges[node].size()) {
        unsigned to = edges[node][next++]->to;
        if (index[to] == kNone)
          enter(to);
        else if (onStack[to])
          lowLink[node] = std::min(lowLink[node], index[to]);
        continue;
      }
      unsigned done = node;
      path.pop_back();
      if (!path.empty())
        lowLink[path.back().first] =
            std::min(lowLink[path.back().first], lowLink[done]);
      if (lowLink[done] != index[done])
        continue;
      unsigned member;
      do {
        member = stack.pop_back_val();
        onStack[member] = false;
        component[member] = nextComponent;
      } while (member != done);
      ++nextComponent;
    }
  }
  return component;
}

void checks::checkCallCycles(CheckContext &context) {
  DesignOp design = context.getDesign();
  const InstanceGraph &graph = context.getGraph();
  // The methods of the design that calls of its methods name, numbered as
  // they are met, and the calls between them.
  DenseMap<Operation *, unsigned> numbers;
  SmallVector<MethodOp> methods;
  auto numberOf = [&](MethodOp method) {
    auto [it, inserted] = numbers.try_emplace(method, methods.size());
    if (inserted)
      methods.push_back(method);
    return it->second;
  };
  std::deque<CallEdge> storage;
  for (auto [order, constCall] : llvm::enumerate(context.getCalls())) {
    CallOp call = constCall;
    brell::InnerRefAttr callee = call.getCalleeAttr();
    if (!callee || callee.getModuleRef() != design.getSymNameAttr())
      continue;
    auto target =
        dyn_cast_or_null<MethodOp>(graph.lookupSymbol(callee.getName()));
    // A call in a unit's body, a static block there or a dataflow method
    // is made by no method, so it closes no cycle.
    Operation *nearest = call->getParentOp();
    while (nearest &&
           !isa<MethodLikeOpInterface, ClassOp, ContainerOp, DesignOp>(nearest))
      nearest = nearest->getParentOp();
    auto caller = dyn_cast_or_null<MethodOp>(nearest);
    if (!target || !caller)
      continue;
    unsigned from = numberOf(caller);
    storage.push_back({call, from, numberOf(target), (unsigned)order});
  }
  context.getStats().instances += storage.size();
  if (storage.empty())
    return;
  SmallVector<SmallVector<const CallEdge *>> edges(methods.size());
  for (const CallEdge &edge : storage)
    edges[edge.from].push_back(&edge);
  context.getStats().units += methods.size();
  SmallVector<unsigned> component = getComponents(methods.size(), edges);

  // Per component with a cycle, the first call in text order between two
  // of its methods; a call of a method by itself is a cycle too.
  DenseMap<unsigned, const CallEdge *> firstByComponent;
  for (const CallEdge &edge : storage)
    if (component[edge.from] == component[edge.to])
      firstByComponent.try_emplace(component[edge.from], &edge);
  SmallVector<const CallEdge *> firsts;
  for (auto &entry : firstByComponent)
    firsts.push_back(entry.second);
  llvm::sort(firsts, [](const CallEdge *a, const CallEdge *b) {
    return a->order < b->order;
  });

  for (const CallEdge *first : firsts) {
    // A breadth-first search inside the component gives a shortest way
    // back from the called method to the caller.
    unsigned members = component[first->from];
    DenseMap<unsigned, unsigned> cameFrom;
    SmallVector<unsigned> queue{first->to};
    cameFrom[first->to] = first->to;
    for (size_t i = 0; i < queue.size() && !cameFrom.count(first->from); ++i)
      for (const CallEdge *edge : edges[queue[i]])
        if (component[edge->to] == members &&
            cameFrom.try_emplace(edge->to, queue[i]).second)
          queue.push_back(edge->to);
    // Walked back from the caller to the called method, then turned round.
    SmallVector<unsigned> cycle{first->from};
    for (unsigned node = first->from; node != first->to;
         node = cameFrom.lookup(node))
      cycle.push_back(cameFrom.lookup(node));
    std::reverse(cycle.begin(), cycle.end());
    std::string text;
    llvm::raw_string_ostream os(text);
    os << atName(innerName(methods[first->from]));
    for (unsigned node : cycle)
      os << " -> " << atName(innerName(methods[node]));
    context.report(first->call) << "call cycle: " << text;
  }
}
