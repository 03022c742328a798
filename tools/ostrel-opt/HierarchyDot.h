//===- HierarchyDot.h - Instance hierarchy as Graphviz DOT ------*- C++ -*-===//
//
// A pass of ostrel-opt, not of the library: it writes the instance
// hierarchy of every design as a Graphviz graph.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_OPT_HIERARCHYDOT_H
#define OSTREL_OPT_HIERARCHYDOT_H

namespace vantric::ostrel {
/// Registers `--ostrel-print-hierarchy`: one graph with a cluster per
/// design, a node per class or container listing its ports, and an edge per
/// instance from the unit that holds it to the unit it instantiates,
/// labelled with the instance's name. The IR is left unchanged.
void registerPrintHierarchyPass();
} // namespace vantric::ostrel

#endif // OSTREL_OPT_HIERARCHYDOT_H
