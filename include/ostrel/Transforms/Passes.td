//===- Passes.td - Design checks and clean-up passes -------*- tablegen -*-===//
//
// Passes that a user runs on purpose over verified IR: the checks a
// hardware linter offers, which the verifier leaves alone, the removal of
// unused units, and the hierarchy view.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_PASSES_TD
#define OSTREL_PASSES_TD

include "mlir/Pass/PassBase.td"

def CheckDesign : Pass<"ostrel-check", "::mlir::ModuleOp"> {
  let summary = "Report designs that verify but cannot be built as meant";
  let description = [{
    Reports every finding in one run over every design of the module, each
    as an error or a warning on the operation it concerns, design by design,
    and fails when it reported an error. It looks for:

    - instantiation cycles, once per cycle, on the first instance of the
      cycle in text order (`instantiation cycle: @A -> @B -> @A`);
    - path steps that do not follow the instance hierarchy: a child step
      naming no instance of the current unit, or an instance of another unit
      than the step's type names, and a parent step whose unit holds no
      instance of the current one (the first finding per path);
    - calls whose operand or result count or types differ from the method
      they name (the first mismatch per call);
    - output ports, input wires and input ports of instances driven by more
      than one structural write (a write directly in a class or container
      body; writes in methods and static blocks are procedural), with a note
      at every write; input ports written from inside their own scope; output
      ports that nothing writes;
    - classes and containers that no top-level container uses, when the
      module has one: a unit is used when it is a top-level container, or a
      used unit (or a design's body outside every unit) instantiates it or
      refers to it, or to anything inside it, by an inner reference in an
      attribute or type, from its own design or another one.

    Each kind of finding is a named check, and `checks` runs only the named
    ones (all of them by default):

    | check | finds |
    |---|---|
    | `instantiation-cycles` | units that instantiate themselves, directly or not |
    | `path-steps` | path steps that do not follow the instance hierarchy |
    | `call-signatures` | calls that do not match the method they name |
    | `multiple-drivers` | ports and wires with several structural drivers, inputs driven from inside |
    | `undriven-outputs` | output ports that nothing writes |
    | `unused-units` | classes and containers no top-level container uses |

    `max-findings=N` reports the first `N` findings (errors and warnings, in
    the order above) and then one line saying how many were left out; the
    pass fails when any finding, reported or not, is an error. `stats` ends
    the run with one line per check that ran: the units, instances and ports
    it looked at, and its findings.

    ```mlir
    ostrel.design @d {
      ostrel.class sym @A {
        // error: instantiation cycle: @A -> @A
        %a = ostrel.instance @a, <@d::@A>
      }
    }
    ```
  }];
  let options = [
    ListOption<"checks", "checks", "std::string",
               "Checks to run (all when empty): instantiation-cycles, "
               "path-steps, call-signatures, multiple-drivers, "
               "undriven-outputs, unused-units">,
    Option<"maxFindings", "max-findings", "unsigned", /*default=*/"0",
           "Findings reported before the rest are only counted (0: all)">,
    Option<"stats", "stats", "bool", /*default=*/"false",
           "End with one line per check: units, instances and ports looked "
           "at, findings">,
  ];
}

def RemoveUnusedUnits : Pass<"ostrel-remove-unused", "::mlir::ModuleOp"> {
  let summary = "Erase the classes and containers no top-level container uses";
  let description = [{
    Erases, in one step, exactly the units that `ostrel-check` reports as
    not used by any top-level container of the module's designs. A module
    without a top-level container is left as it is.
  }];
}

def PrintHierarchy : Pass<"ostrel-print-hierarchy", "::mlir::ModuleOp"> {
  let summary = "Write the instance hierarchy of each design as a Graphviz graph";
  let description = [{
    Writes one graph with a cluster per design, a node per class or
    container listing its ports, and an edge from the unit holding an
    instance to the unit it instantiates, labelled with the instance's name;
    several instances of one unit in another are one edge labelled with
    their count. Top-level containers are drawn in bold, targets that do not
    resolve as dashed boxes. The IR is left unchanged.

    The graph goes to the `output` file when one is given, and to standard
    error otherwise, so that it never mixes with the IR on standard output.
    The pass runs on the `builtin.module` and draws every design in it,
    nested modules included, as one graph; it cannot be nested under a
    design.

    With `root`, only that unit and the units below it are drawn; `depth`
    limits the levels of instances drawn below the root, or below the units
    that nothing instantiates.
  }];
  let options = [
    Option<"outputFile", "output", "std::string", /*default=*/"\"\"",
           "File the graph is written to (standard error when empty or '-')">,
    Option<"root", "root", "std::string", /*default=*/"\"\"",
           "Inner name of the unit whose subtree is drawn (all units when empty)">,
    Option<"depth", "depth", "int", /*default=*/"-1",
           "Levels of instances drawn below the root, at least 1 (all when not "
           "given)">,
    Option<"ports", "ports", "bool", /*default=*/"true",
           "List each unit's ports in its node (off draws units only)">,
    Option<"rankdir", "rankdir", "std::string", /*default=*/"\"TB\"",
           "Direction of the layout: TB (top to bottom) or LR (left to right)">,
  ];
}

#endif // OSTREL_PASSES_TD
