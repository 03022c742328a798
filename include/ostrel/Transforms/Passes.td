//===- Passes.td - Design checks, clean-up and lowering ----*- tablegen -*-===//
//
// Passes that a user runs on purpose over verified IR: the checks a
// hardware linter offers, which the verifier leaves alone, the removal of
// unused units, the hierarchy view, and the lowering of behaviour (static
// blocks, control flow in methods, methods and calls) into structure.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_PASSES_TD
#define OSTREL_PASSES_TD

include "mlir/Pass/PassBase.td"
include "ostrel/Checks/DesignChecks.td"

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
      than the step's type names, a parent step whose unit holds no
      instance of the current one, a parent step from a unit that has no
      placement, and a placement a parent step climbs through that is held
      by another unit than the step names (the first finding per path);
    - calls whose operand or result count or types differ from the method
      they name (the first mismatch per call);
    - output ports, wires and input ports of instances with more than one
      driver: structural writes (a write directly in a class or container
      body; writes in methods and static blocks are procedural), an output
      wire's operand, and writes that reach the port through a path, counted
      where the paths meet it, with a note at every write; input ports
      written from inside their own scope; output ports that nothing writes;
    - classes and containers that no top-level container uses, when the
      module has one: a unit is used when it is a top-level container, or a
      used unit (or a design's body outside every unit) instantiates it or
      refers to it, or to anything inside it, by an inner reference in an
      attribute or type, from its own design or another one;
    - inputs of instances that no write reaches, directly or through a path
      (`input port @i of instance @a is never driven`), and input wires that
      nothing writes (`wire @w is never driven`), as warnings;
    - writes to an output of an instance from outside it (`output port @o of
      instance @a is driven from outside it`), which are not also counted as
      drivers of that port;
    - combinational cycles across instances and paths that no register
      breaks, once per strongly connected set in the unit where the cycle
      closes (`combinational cycle: @a.o -> @w -> @a.o`), with a note at each
      write on it;
    - cycles of calls between methods, once per cycle, on the first call of
      the cycle in text order (`call cycle: @a -> @b -> @a`): a call in a
      method, in a static block or branch of it included, is a call by that
      method; one in a unit's body or a dataflow method closes no cycle.

    Each kind of finding is a named check, and `checks` runs only the named
    ones (all of them by default). Every finding of a check has the check's
    severity, here, in the Verilog export (which runs the checks whose
    findings are errors) and in the language server:

}] # !strconcat(OstrelDesignCheckText.table, "") # [{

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
               "Checks to run (all when empty): " # !strconcat(OstrelDesignCheckText.names, "")>,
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

def RoutePaths : Pass<"ostrel-route-paths", "::mlir::ModuleOp"> {
  let summary = "Turn port accesses through paths into ports and connections";
  let description = [{
    Every port access through a path of two or more steps, or with a parent
    step, directly in a class or container body becomes ports added to the
    units along the way, connected at every placement of those units, so
    that only accesses to the unit's own ports and to the ports of its own
    instances remain. A child step followed by a parent step cancels out.

    - Down: an access from `@U` through the instances `@a`, `@b`, ... to a
      port `@p` adds to the unit of `@a` a port that the access now reaches
      through `@a`, connected inside that unit to the rest of the path,
      and so on down to the instance holding `@p`.
    - Up: an access with a parent step adds a port to `@U` itself, and every
      placement of `@U` connects it to what the path reaches from the unit
      holding the placement. A placement that the parent step cannot follow
      (held by another unit than the step names, or outside every unit) is
      an error naming the placement and the step, and nothing changes.

    An added port is an input when some access writes through it and an
    output otherwise; each unit gets it once, however many placements
    connect it. It is named `@<unit>.<step>.<port>`: the unit's name, the
    first step of the rest of the path from that unit (a child step written
    as its instance's name, a parent step as `parent`) and the port's name
    (the port `@b` of `@adder` reached from `@Stage` is `@Stage.adder.b`),
    with `_1`, `_2`, ... appended when the name is already taken; so a name
    stays short however long the path. A routed port goes at the end of
    its unit's body, followed by its connection inside the unit; the
    connections at placements go at the end of the holder's body. Paths
    left without uses are erased; nothing else changes, and a second run
    changes nothing. A path may pass through units of other designs of the
    module, which get their ports in their own design.

    ```mlir
    // Before: @Core writes @b of @adder inside @stage.
    %s = ostrel.path [#ostrel.step<child, @stage : !ostrel.scoperef<@d::@Stage>>,
                      #ostrel.step<child, @adder : !ostrel.scoperef<@d::@Adder>>]
    %b = ostrel.get_port %s, @b : !ostrel.scoperef<@d::@Adder> -> !ostrel.portref<in i32>
    // After: through the input @Stage.adder.b of @stage, which @Stage
    // connects to @b of its @adder.
    %b = ostrel.get_port %stage, @Stage.adder.b : !ostrel.scoperef<@d::@Stage> -> !ostrel.portref<in i32>
    ```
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

//===----------------------------------------------------------------------===//
// Behaviour to structure
//===----------------------------------------------------------------------===//

def InlineStaticBlocks
    : Pass<"ostrel-inline-sblocks", "::mlir::ModuleOp"> {
  let summary = "Replace static blocks by their bodies";
  let description = [{
    A static block is its body evaluated on its inputs, whatever its
    `maxThreads`: every `ostrel.sblock` and `ostrel.sblock.isolated` of the
    module's designs, at any depth, is replaced by the operations of its
    body, placed where the block stood, with each block argument replaced by
    its input and each result by the value `ostrel.sblock.return` gives it.
    The inline markers `ostrel.sblock.inline.begin` and
    `ostrel.sblock.inline.end` change nothing and are erased.
    `ostrel.sblock.tamb`, whose values are dataflow values, stays as it is.
    A second run changes nothing.

    ```mlir
    // Before:
    %r = ostrel.sblock(%a : i8 = %x) -> i8 attributes {maxThreads = 2 : i64} {
      %s = arith.addi %a, %y : i8
      ostrel.sblock.return %s : i8
    }
    // After:
    %r = arith.addi %x, %y : i8
    ```
  }];
}

def FlattenMethods : Pass<"ostrel-flatten-methods", "::mlir::ModuleOp"> {
  let summary = "Turn the control flow of methods into multiplexers";
  let description = [{
    A method's control flow selects values; it does not sequence anything.
    Each `ostrel.method` of the module's designs whose blocks, joined by
    `cf.br`, `cf.cond_br` and `cf.switch`, form an acyclic graph is left
    with one block: every block's operations are moved into the entry
    block, children after all their predecessors, each block argument
    becomes an `arith.select` chain over the edges into its block, picked
    by the conditions under which control takes each edge, and the method
    returns the values of the return it reaches, selected the same way.
    Every `scf.if` in the designs (outside dataflow methods) becomes its two
    branches' operations, placed before it, and an `arith.select` per
    result. Blocks that control never reaches are dropped. Operations in a
    branch, calls included, are then evaluated whatever the branch, which
    changes no result of a method: nothing in it has state.

    A method with a loop in its control flow has no hardware form: when a
    call in a unit's body, or in a method reached that way, names it, it is
    an error at the method (`method @m has a loop in its control flow,
    which has no hardware form`), and so is a block ending in another
    terminator; a method no such call names is left as it is. A second run
    changes nothing.

    ```mlir
    // Before:
    ostrel.method @max(%a: i8, %b: i8) -> i8 {
      %lt = arith.cmpi ult, %a, %b : i8
      cf.cond_br %lt, ^take(%b : i8), ^take(%a : i8)
    ^take(%v: i8):
      ostrel.return %v : i8
    }
    // After:
    ostrel.method @max(%a: i8, %b: i8) -> i8 {
      %lt = arith.cmpi ult, %a, %b : i8
      %v = arith.select %lt, %b, %a : i8
      ostrel.return %v : i8
    }
    ```
  }];
}

def MethodsToUnits : Pass<"ostrel-methods-to-units", "::mlir::ModuleOp"> {
  let summary = "Turn called methods into containers and calls into instances";
  let description = [{
    A method is a combinational function of its arguments, and a call a
    placement of it. A call standing directly in a class or container body
    is reached, and so is one standing directly in the body of a method
    that a reached call names; the methods reached calls name are reached.

    - Each reached method `@m` of a class `@C` becomes a container in its
      place, of inner name `@C.m` and display name `<class>_<m>`, where
      `<class>` is the class's display name when it has one and its inner
      name otherwise: an input port per argument, named by `argNames`
      (`arg<i>` for an unnamed one), then an output port per result,
      `result` for the only one and `result<i>` for several. Its body is the
      method's: each argument is a read of its port, and the returned values
      are written to the outputs. A method with several blocks is first
      flattened as `ostrel-flatten-methods` does.
    - Each reached call becomes an `ostrel.container.instance` of that
      container, named after the method, a write of each operand to its
      input port and a read of each output port, which takes the place of
      the result.

    Calls elsewhere (in a static block, an `scf.if`, a dataflow method or a
    method no reached call names) are left as they are, and so are the
    methods they name. With `erase-uncalled`, every method that no call left
    in the module names, and every dataflow method, is erased as well, so a
    module lowered by `ostrel-inline-sblocks`, `ostrel-flatten-methods` and
    this pass holds no method, call or static block.

    Errors leave the module as it was: a reached call of a method without a
    body (`call of @m, which has no body`), a call that does not match its
    method and a cycle of calls (reported as `ostrel-check`'s
    `call-signatures` and `call-cycles` do), and a loop in a reached
    method's control flow.

    ```mlir
    // Before, in a class @Alu:
    ostrel.method @inc(%x: i8) -> i8 { ... }
    %r = ostrel.call <@d::@inc>(%v) : (i8) -> i8
    // After:
    ostrel.container "Alu_inc" sym @Alu.inc {
      %x = ostrel.port.input "x" sym @inc.x : i8
      %result = ostrel.port.output "result" sym @inc.result : i8
      ...
    }
    %inc = ostrel.container.instance @inc, <@d::@Alu.inc>
    %inc.x = ostrel.get_port %inc, @inc.x : !ostrel.scoperef<@d::@Alu.inc> -> !ostrel.portref<in i8>
    ostrel.port.write %inc.x, %v : !ostrel.portref<in i8>
    %inc.result = ostrel.get_port %inc, @inc.result : !ostrel.scoperef<@d::@Alu.inc> -> !ostrel.portref<out i8>
    %r = ostrel.port.read %inc.result : !ostrel.portref<out i8>
    ```
  }];
  let options = [
    Option<"eraseUncalled", "erase-uncalled", "bool", /*default=*/"false",
           "Erase the methods no call left names, and the dataflow methods">,
  ];
}

#endif // OSTREL_PASSES_TD
