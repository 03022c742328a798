#!/usr/bin/env python3
"""Writes a synthetic ostrel design of about N operations and, beside it, a
reference module of the same shape in MLIR's builtin, func and arith dialects.

The design is deterministic for a given (shape, N, seed, feature set).
Shapes:

- many (the default): many small classes and containers, described below;
- wide: one wide class holding most of the design, mostly ports and port
  accesses (about two thirds of all operations), beside a few small units it
  instantiates and a root class that reaches into it through instances of it;
- shared: one design holding a class of P ports, and K further designs each
  instantiating that class and reading one of its ports (--designs,
  --shared-ports; no reference module);
- chain: K designs (--designs), each of whose class @C instantiates the @C
  of the design before it and reaches its port through ostrel.get_port
  (with --independent, each instantiates a class of its own design
  instead); the reference module is a chain of K func.func, each calling
  the one before.

Seven more shapes have no reference module; they are written for the tools
that take a whole design (ostrel-check, ostrel-route-paths, the Verilog
export), with every input driven and every output written exactly once so
that those tools find nothing to report:

- wide-driven: the wide shape's proportions (--ops) as a netlist: one
  wide class of input ports each feeding four output ports (some through
  a wire or an instance of a small adder class), which a top-level
  container places once and drives every input of;
- linked: K designs (--designs), each of whose class @C<k> places the
  @C<k-1> of the design before it and connects it port to port;
- child-path: a chain of n classes (--depth), each placing the next, under
  a top-level container that reaches the deepest class's ports through one
  path of n child steps, writing its input and reading its output;
- parent-path: the same chain, whose deepest class reaches the top-level
  container's ports through one path of n parent steps;
- deep: the same chain connected port to port through the instances only,
  without paths;
- designs: K independent designs (--designs), each a small class and a
  top-level container placing it;
- calls: one class of four two-block methods (a comparison and a
  conditional branch to an addition or a subtraction) whose body chains N
  calls of them (--calls), from its input port to its output port, placed
  by a top-level container.

The many shape holds:

- a hub class with many ports (its port count grows with N), which every
  other class instantiates and reaches through ostrel.get_port, so that
  lookups into one large scope are exercised;
- many classes and containers of a fixed size distribution, each with
  ports, wires, variables, instances of earlier units, one-step and
  parent/child paths, port accesses with reads and writes, variable
  accesses, nested containers and (in classes) methods and dataflow methods
  with calls, static blocks, inline static block markers, pipeline headers
  and returns;
- a root class whose size grows with N, instantiating many units.

The reference module mirrors the design operation for operation: every
ostrel operation is written as one operation of comparable operand and
result counts (a port declaration or an instance as a nullary func.call, a
port read as arith.negf, a port write as a binary func.call, get_port as a
unary func.call, an ostrel.call as func.call, ...), classes, containers and
methods become func.func, and the design becomes a nested builtin.module.
Every func.call is a symbol use that the reference verifies against the
module's symbol table, as ostrel verifies its inner references against the
design. Values are never constants, so canonicalisation folds nothing away
that the design would keep.

Operations are counted without the implicit top-level builtin.module. The
reference has a few more than the design (one func.return per class or
container, and five external declarations); both counts are reported.

Feature groups, so that the generator writes only operations that exist:
  hierarchy  classes, containers, instances, container instances, paths
  ports      input and output ports, port reads and writes, get_port
  wires      input and output wires (needs ports)
  vars       variables and get_var
  methods    methods, dataflow methods, calls, returns
  blocks     static blocks (plain, isolated, tamb), inline markers,
             pipeline headers (needs methods)
"""

import argparse
import json
import random
import sys
from collections import Counter

FEATURES = ("hierarchy", "ports", "wires", "vars", "methods", "blocks")
# Shapes written for the consumers of whole designs (checks, routing,
# export): every input driven once and every output written once, so that
# the tools have no findings to report; sized by --depth or --designs.
NETLIST_SHAPES = ("wide-driven", "linked", "child-path", "parent-path", "deep",
                  "designs", "calls")
SHAPES = ("many", "wide", "shared", "chain") + NETLIST_SHAPES

# The operations that are ports or port accesses.
PORT_KINDS = ("port.input", "port.output", "port.read", "port.write",
              "get_port")

# Data types of ports and wires, with their weights.
DATA_TYPES = (("i32", 6), ("i1", 2), ("i8", 1), ("i64", 1))


def pick_weighted(rng, items):
    total = sum(w for _, w in items)
    x = rng.random() * total
    for item, w in items:
        x -= w
        if x < 0:
            return item
    return items[-1][0]


class Unit:
    """What later units know about a generated class or container."""

    def __init__(self, name, kind):
        self.name = name
        self.kind = kind  # "class" or "container"
        self.inputs = []  # (symbol, type)
        self.outputs = []  # (symbol, type)
        self.vars = []  # (symbol, element type)
        self.instances = []  # instance symbols defined in the body

    def scope_type(self):
        return f"!ostrel.scoperef<@top::@{self.name}>"


class Method:
    def __init__(self, name, args, results):
        self.name = name
        self.args = args  # list of types
        self.results = results  # list of types


class Emitter:
    """Writes one ostrel line and its reference counterpart at a time."""

    def __init__(self):
        self.design = []
        self.ref = []
        # Reference functions made from methods, nested containers and
        # static blocks are flattened out of their class: they are written
        # after the class's own function.
        self.ref_deferred = []
        self.ref_target = self.ref
        self.counts = Counter()
        self.ref_counts = Counter()

    def op(self, indent, text, kind, ref_text, ref_kind):
        pad = "  " * indent
        self.design.append(pad + text)
        self.counts[kind] += 1
        if ref_text is not None:
            self.ref_target.append(pad + ref_text)
            self.ref_counts[ref_kind] += 1

    def line(self, indent, text, ref_text=None):
        """A line that is no operation (a closing brace)."""
        pad = "  " * indent
        self.design.append(pad + text)
        if ref_text is not None:
            self.ref_target.append(pad + ref_text)


def ref_fn_type(types):
    return ", ".join("f32" for _ in types)


def ref_results(types):
    if len(types) == 1:
        return "f32"
    return "(" + ref_fn_type(types) + ")"


def fn_results(types):
    if len(types) == 1:
        return types[0]
    return "(" + ", ".join(types) + ")"


class UnitGen:
    """Generates the body of one class or container."""

    def __init__(self, gen, unit, budget, indent):
        self.g = gen
        self.rng = gen.rng
        self.em = gen.em
        self.u = unit
        self.budget = budget
        self.indent = indent
        self.vid = 0
        self.sid = 0
        self.values = {}  # data type -> [ssa names] usable as written values
        self.own_outputs = []  # (ssa, type) of this unit's output ports

    def fresh(self):
        self.vid += 1
        return f"%v{self.vid}"

    def sym(self, tag):
        self.sid += 1
        return f"{self.u.name}_{tag}{self.sid}"

    def emit(self, text, kind, ref_text, ref_kind):
        self.em.op(self.indent, text, kind, ref_text, ref_kind)
        self.budget -= 1

    def add_value(self, ty, name):
        self.values.setdefault(ty, []).append(name)

    def take_value(self, ty):
        """A value of type `ty`, reading one of the unit's ports if needed."""
        pool = self.values.get(ty)
        if pool:
            return self.rng.choice(pool)
        return None

    # -- declarations ---------------------------------------------------

    def port(self, direction, ty=None):
        ty = ty or pick_weighted(self.rng, DATA_TYPES)
        sym = self.sym("i" if direction == "in" else "o")
        v = self.fresh()
        name = f'"{sym[-6:]}" ' if self.rng.random() < 0.3 else ""
        opname = "input" if direction == "in" else "output"
        self.emit(f"{v} = ostrel.port.{opname} {name}sym @{sym} : {ty}",
                  f"port.{opname}", f"{v} = func.call @src() : () -> f32",
                  "func.call")
        if direction == "in":
            self.u.inputs.append((sym, ty))
            # The unit reads its own input port.
            r = self.fresh()
            self.emit(f"{r} = ostrel.port.read {v} : !ostrel.portref<in {ty}>",
                      "port.read", f"{r} = arith.negf {v} : f32", "arith.negf")
            self.add_value(ty, r)
        else:
            self.u.outputs.append((sym, ty))
            self.own_outputs.append((v, ty))
        return v

    def write(self, port, direction, ty, value):
        self.emit(f"ostrel.port.write {port}, {value} : "
                  f"!ostrel.portref<{direction} {ty}>", "port.write",
                  f"func.call @sink({port}, {value}) : (f32, f32) -> ()",
                  "func.call")

    def read(self, port, direction, ty):
        r = self.fresh()
        self.emit(f"{r} = ostrel.port.read {port} : "
                  f"!ostrel.portref<{direction} {ty}>", "port.read",
                  f"{r} = arith.negf {port} : f32", "arith.negf")
        self.add_value(ty, r)
        return r

    def drive_output(self):
        """Writes one of the unit's output ports and reads it back, which
        canonicalisation forwards."""
        if not self.own_outputs:
            return False
        port, ty = self.rng.choice(self.own_outputs)
        value = self.take_value(ty)
        if value is None:
            return False
        self.write(port, "out", ty, value)
        if self.rng.random() < 0.5:
            self.read(port, "out", ty)
        return True

    def wire_in(self):
        ty = pick_weighted(self.rng, DATA_TYPES)
        value = self.take_value(ty)
        if value is None:
            return False
        w, wo = self.fresh(), self.fresh()
        sym = self.sym("w")
        self.emit(f"{w}, {wo} = ostrel.wire.input @{sym} : {ty}",
                  "wire.input",
                  f"{w}, {wo} = func.call @src2() : () -> (f32, f32)",
                  "func.call")
        self.write(w, "in", ty, value)
        # Written twice now and then, so that the wire stays.
        if self.rng.random() < 0.2:
            self.write(w, "in", ty, value)
        self.add_value(ty, wo)
        return True

    def wire_out(self):
        ty = pick_weighted(self.rng, DATA_TYPES)
        value = self.take_value(ty)
        if value is None:
            return False
        w = self.fresh()
        sym = self.sym("x")
        self.emit(f"{w} = ostrel.wire.output @{sym}, {value} : {ty}",
                  "wire.output", f"{w} = arith.negf {value} : f32",
                  "arith.negf")
        self.read(w, "out", ty)
        if self.rng.random() < 0.2:
            self.read(w, "out", ty)
        return True

    def var(self):
        ty = pick_weighted(self.rng, DATA_TYPES)
        sym = self.sym("v")
        self.emit(f"ostrel.var @{sym} : memref<{ty}>", "var",
                  "func.call @tick() : () -> ()", "func.call")
        self.u.vars.append((sym, ty))

    # -- other units ----------------------------------------------------

    def access(self, scope, target, count):
        """Port and variable accesses through the scope reference `scope` of
        `target`."""
        feats = self.g.features
        scope_ty = target.scope_type()
        for _ in range(count):
            if self.budget <= 0:
                return
            if "ports" in feats and (target.inputs or target.outputs):
                use_input = target.inputs and (not target.outputs or
                                               self.rng.random() < 0.5)
                if use_input:
                    psym, ty = self.rng.choice(target.inputs)
                    value = self.take_value(ty)
                    if value is None:
                        continue
                direction = "in" if use_input else "out"
                if not use_input:
                    psym, ty = self.rng.choice(target.outputs)
                g = self.fresh()
                self.emit(f"{g} = ostrel.get_port {scope}, @{psym} : "
                          f"{scope_ty} -> !ostrel.portref<{direction} {ty}>",
                          "get_port",
                          f"{g} = func.call @get({scope}) : (f32) -> f32",
                          "func.call")
                if use_input:
                    self.write(g, direction, ty, value)
                else:
                    self.read(g, direction, ty)
            if ("vars" in feats and target.vars and self.budget > 0 and
                    self.rng.random() < 0.2):
                vsym, ty = self.rng.choice(target.vars)
                m = self.fresh()
                self.emit(f"{m} = ostrel.get_var {scope}, @{vsym} : "
                          f"{scope_ty} -> memref<{ty}>", "get_var",
                          f"{m} = func.call @get({scope}) : (f32) -> f32",
                          "func.call")

    def instance(self, target, accesses):
        v = self.fresh()
        sym = self.sym("n")
        if target.kind == "class":
            opname, kind = "ostrel.instance", "instance"
        else:
            opname, kind = "ostrel.container.instance", "container.instance"
        self.emit(f"{v} = {opname} @{sym}, <@top::@{target.name}>", kind,
                  f"{v} = func.call @src() : () -> f32", "func.call")
        self.u.instances.append(sym)
        if target.kind == "container" and self.rng.random() < 0.5:
            # A one-step child path to the container instance, which
            # canonicalisation replaces by the instance's result.
            p = self.fresh()
            self.emit(f"{p} = ostrel.path [#ostrel.step<child, @{sym} : "
                      f"{target.scope_type()}>]", "path",
                      f"{p} = func.call @src() : () -> f32", "func.call")
            self.access(p, target, max(1, accesses // 2))
            accesses -= accesses // 2
        self.access(v, target, accesses)

    def parent_path(self, target):
        """A path up one level and down into an instance of `target`."""
        p = self.fresh()
        child = f"{self.u.name}_up{self.sid}"
        self.emit(f"{p} = ostrel.path [#ostrel.step<parent : !ostrel.scoperef>"
                  f", #ostrel.step<child, @{child} : {target.scope_type()}>]",
                  "path", f"{p} = func.call @src() : () -> f32", "func.call")
        self.access(p, target, self.rng.randint(1, 3))

    # -- methods --------------------------------------------------------

    def method(self, dataflow):
        g, rng = self.g, self.rng
        nargs = rng.randint(1, 3)
        args = ["i32"] + [rng.choice(("i32", "i1")) for _ in range(nargs - 1)]
        use_tamb = (not dataflow and "blocks" in g.features and
                    rng.random() < 0.2)
        if use_tamb:
            args.append("!tamb.value<i32>")
        results = rng.choice((["i32"], ["i32"], ["i32"], [], ["i32", "i1"]))
        if "i1" in results and "i1" not in args:
            args.append("i1")
        tag = "d" if dataflow else "m"
        name = self.sym(tag)
        m = Method(name, args, results)
        arg_names = [f"%a{i}" for i in range(len(args))]
        header = ", ".join(f"{n}: {t}" for n, t in zip(arg_names, args))
        ref_header = ", ".join(f"{n}: f32" for n in arg_names)
        opname = "ostrel.method.df" if dataflow else "ostrel.method"
        res = fn_results(results) if results else "()"
        ref_res = f" -> {ref_results(results)}" if results else ""
        em = self.em
        # The method's reference function goes after the class function.
        saved = em.ref_target
        em.ref_target = em.ref_deferred
        em.op(self.indent, f"{opname} @{name}({header}) -> {res} {{",
              tag == "d" and "method.df" or "method",
              f"func.func @{name}({ref_header}){ref_res} {{", "func.func")
        self.budget -= 1
        pool = {}
        for n, t in zip(arg_names, args):
            pool.setdefault(t, []).append(n)
        body_budget = min(self.budget - 1, rng.randint(4, 16))
        used = self.method_body(pool, body_budget, dataflow, self.indent + 1)
        self.budget -= used
        rets = [rng.choice(pool[t]) for t in results]
        if rets:
            em.op(self.indent + 1,
                  f"ostrel.return {', '.join(rets)} : {', '.join(results)}",
                  "return",
                  f"func.return {', '.join(rets)} : {ref_fn_type(results)}",
                  "func.return")
        else:
            em.op(self.indent + 1, "ostrel.return", "return", "func.return",
                  "func.return")
        self.budget -= 1
        em.line(self.indent, "}", "}")
        em.ref_target = saved
        if not dataflow:
            g.methods.append(m)

    def call(self, pool, indent, vid_base):
        """A call to a known method whose arguments the pool can give."""
        rng = self.rng
        for _ in range(4):
            callee = rng.choice(self.g.methods) if self.g.methods else None
            if callee is None:
                return None
            if all(pool.get(t) for t in callee.args):
                break
        else:
            return None
        operands = [rng.choice(pool[t]) for t in callee.args]
        results = [self.fresh() for _ in callee.results]
        lhs = f"{', '.join(results)} = " if results else ""
        res = fn_results(callee.results) if callee.results else "()"
        ref_res = ref_results(callee.results) if callee.results else "()"
        self.em.op(indent,
                   f"{lhs}ostrel.call <@top::@{callee.name}>"
                   f"({', '.join(operands)}) : ({', '.join(callee.args)})"
                   f" -> {res}", "call",
                   f"{lhs}func.call @{callee.name}({', '.join(operands)}) : "
                   f"({ref_fn_type(callee.args)}) -> {ref_res}", "func.call")
        for r, t in zip(results, callee.results):
            pool.setdefault(t, []).append(r)
        return 1

    def method_body(self, pool, budget, dataflow, indent):
        """Calls, static blocks, markers and headers; returns the number of
        operations written."""
        rng, em = self.rng, self.em
        blocks = "blocks" in self.g.features
        used = 0
        while used < budget:
            x = rng.random()
            if blocks and x < 0.25 and budget - used >= 3:
                used += self.static_block(pool, indent, budget - used)
            elif blocks and not dataflow and x < 0.32 and budget - used >= 3:
                em.op(indent, "ostrel.sblock.inline.begin",
                      "sblock.inline.begin", "func.call @tick() : () -> ()",
                      "func.call")
                n = self.call(pool, indent, None) or 0
                em.op(indent, "ostrel.sblock.inline.end", "sblock.inline.end",
                      "func.call @tick() : () -> ()", "func.call")
                used += 2 + n
            elif blocks and x < 0.36:
                names = [self.fresh() for _ in range(4)]
                em.op(indent, f"{', '.join(names)} = ostrel.pipeline.header",
                      "pipeline.header",
                      f"{', '.join(names)} = func.call @src4() : () -> "
                      f"(f32, f32, f32, f32)", "func.call")
                pool.setdefault("i1", []).append(names[2])
                used += 1
            else:
                if self.call(pool, indent, None):
                    used += 1
                elif blocks and budget - used >= 2:
                    # No callee fits yet: a static block needs only the
                    # method's first argument.
                    used += self.static_block(pool, indent, budget - used)
                else:
                    break
        return used

    def static_block(self, pool, indent, room):
        rng, em = self.rng, self.em
        tamb = pool.get("!tamb.value<i32>")
        x = rng.random()
        if tamb and x < 0.3:
            variant = "tamb"
        elif x < 0.6:
            variant = "isolated"
        else:
            variant = "plain"
        if variant == "tamb":
            source, in_ty, arg_ty = rng.choice(tamb), "!tamb.value<i32>", "i32"
            res_ty = "!tamb.value<i32>"
        else:
            source, in_ty, arg_ty = rng.choice(pool["i32"]), "i32", "i32"
            res_ty = "i32"
        b = self.fresh()
        r = self.fresh()
        opname = {"plain": "ostrel.sblock", "isolated": "ostrel.sblock.isolated",
                  "tamb": "ostrel.sblock.tamb"}[variant]
        attrs = (" attributes {maxThreads = 4 : i64}"
                 if rng.random() < 0.3 else "")
        em.op(indent, f"{r} = {opname} ({b} : {in_ty} = {source}) -> {res_ty}"
              f"{attrs} {{", "sblock" if variant == "plain" else
              f"sblock.{variant}",
              f"{b} = arith.addf {source}, {source} : f32", "arith.addf")
        used = 1
        # The body sees the block argument and, unless isolated, the
        # method's values.
        inner = {} if variant != "plain" else {t: list(v)
                                                for t, v in pool.items()}
        inner.setdefault("i32", []).append(b)
        n = rng.randint(0, min(3, room - 2))
        for _ in range(n):
            if not self.call(inner, indent + 1, None):
                break
            used += 1
        ret = rng.choice(inner["i32"])
        em.op(indent + 1, f"ostrel.sblock.return {ret} : i32", "sblock.return",
              f"{r} = arith.negf {ret} : f32", "arith.negf")
        used += 1
        em.line(indent, "}")
        pool.setdefault(res_ty, []).append(r)
        return used

    # -- the body -------------------------------------------------------

    def nested_container(self):
        """A small container inside a class, written as a unit of its own."""
        name = self.sym("k")
        unit = Unit(name, "container")
        em = self.em
        saved = em.ref_target
        em.ref_target = em.ref_deferred
        em.op(self.indent, f"ostrel.container sym @{name} {{", "container",
              f"func.func @{name}() {{", "func.func")
        self.budget -= 1
        sub = UnitGen(self.g, unit, min(self.budget, self.rng.randint(6, 14)),
                      self.indent + 1)
        # SSA names of the class stay visible inside the container: its
        # values continue the class's numbering.
        sub.vid = self.vid
        sub.body()
        self.vid = sub.vid
        self.budget -= sub.initial_budget - sub.budget
        em.ref_target.append("  " * (self.indent + 1) + "func.return")
        em.ref_counts["func.return"] += 1
        em.line(self.indent, "}", "}")
        em.ref_target = saved
        self.g.containers.append(unit)

    def body(self):
        self.initial_budget = self.budget
        g, rng = self.g, self.rng
        feats = g.features
        is_class = self.u.kind == "class"
        if "ports" in feats:
            for _ in range(rng.randint(2, 6)):
                if self.budget > 2:
                    self.port("in")
            for _ in range(rng.randint(1, 4)):
                if self.budget > 1:
                    self.port("out")
        if (is_class and g.hub is not None and self.budget > 4):
            self.instance(g.hub, rng.randint(2, 6))
        actions = [("instance", 6), ("drive", 4)]
        if "ports" in feats:
            actions += [("port", 2)]
        if "wires" in feats:
            actions += [("wire_in", 2), ("wire_out", 2)]
        if "vars" in feats:
            actions += [("var", 1)]
        actions += [("parent_path", 1)]
        if is_class:
            actions += [("nested", 0.3)]
            if "methods" in feats:
                actions += [("method", 3), ("method_df", 1)]
        while self.budget > 0:
            a = pick_weighted(rng, actions)
            before = self.budget
            if a == "instance":
                pool = g.classes if is_class and rng.random() < 0.6 else \
                    g.containers
                if not pool:
                    pool = g.containers or g.classes
                if pool:
                    self.instance(rng.choice(pool), rng.randint(1, 4))
            elif a == "drive":
                self.drive_output()
            elif a == "port":
                self.port(rng.choice(("in", "out")))
            elif a == "wire_in":
                self.wire_in()
            elif a == "wire_out":
                self.wire_out()
            elif a == "var":
                self.var()
            elif a == "parent_path":
                pool = g.classes + g.containers
                if pool:
                    self.parent_path(rng.choice(pool))
            elif a == "nested" and self.budget > 8:
                self.nested_container()
            elif a == "method" and self.budget > 6:
                self.method(dataflow=False)
            elif a == "method_df" and self.budget > 6:
                self.method(dataflow=True)
            if self.budget == before:
                # Nothing fitted: spend the budget on an input port or, with
                # no ports, on an instance or a container of its own.
                if "ports" in feats:
                    self.port("in") if self.budget > 1 else self.port("out")
                elif g.containers or g.classes:
                    self.instance(rng.choice(g.containers or g.classes), 0)
                else:
                    # The first unit of a design without ports has nothing
                    # to refer to: it stays small.
                    self.parent_path(self.u)
                    break


class Generator:
    def __init__(self, ops, seed, features, shape="many"):
        # The many shape keeps the seed string it always had, so that its
        # designs stay the same from one version of this script to the next.
        self.rng = random.Random(f"{ops}/{seed}" if shape == "many" else
                                 f"{shape}/{ops}/{seed}")
        self.target = ops
        self.features = set(features)
        self.shape = shape
        self.em = Emitter()
        self.classes = []
        self.containers = []
        self.methods = []
        self.hub = None

    def unit(self, name, kind, budget, gen_body=None):
        em = self.em
        unit = Unit(name, kind)
        em.op(1, f"ostrel.{kind} sym @{name} {{", kind,
              f"func.func @{name}() {{", "func.func")
        ug = UnitGen(self, unit, budget - 1, 2)
        (gen_body or UnitGen.body)(ug)
        em.ref_target.append("    func.return")
        em.ref_counts["func.return"] += 1
        em.line(1, "}", "}")
        em.ref.extend(em.ref_deferred)
        em.ref_deferred.clear()
        (self.classes if kind == "class" else self.containers).append(unit)
        return unit

    def hub_body(self, ug):
        # Only ports (and a few variables): the scope that every class
        # reaches into.
        while ug.budget > 0:
            if "vars" in self.features and ug.rng.random() < 0.05:
                ug.var()
            else:
                ug.port("in" if ug.rng.random() < 0.75 else "out", "i32")

    def root_body(self, ug):
        # Instances of many units, each with a few accesses, and one-step
        # child paths into container instances.
        units = self.classes + self.containers
        while ug.budget > 0:
            target = ug.rng.choice(units)
            ug.instance(target, ug.rng.randint(1, 3))

    def wide_body(self, ug):
        # Ports, their reads and writes, and accesses into small units: most
        # of the operations are ports and port accesses; wires, variables,
        # instances and a few methods make up the rest.
        rng = ug.rng
        for ty, _ in DATA_TYPES:
            ug.port("in", ty)
        actions = [("in", 4), ("out", 2), ("drive", 3), ("instance", 1.5)]
        if "wires" in self.features:
            actions += [("wire_in", 1.5), ("wire_out", 1.5)]
        if "vars" in self.features:
            actions += [("var", 2)]
        if "methods" in self.features:
            actions += [("method", 0.6)]
        units = self.classes + self.containers
        steps = {
            "in": lambda: ug.port("in"),
            "out": lambda: ug.port("out"),
            "drive": ug.drive_output,
            "instance": lambda: units and ug.instance(rng.choice(units),
                                                      rng.randint(1, 3)),
            "wire_in": ug.wire_in,
            "wire_out": ug.wire_out,
            "var": ug.var,
            "method": lambda: ug.budget > 6 and
            ug.method(dataflow=rng.random() < 0.25),
        }
        while ug.budget > 0:
            before = ug.budget
            steps[pick_weighted(rng, actions)]()
            if ug.budget == before:
                ug.port("in")

    def wide_root_body(self, ug):
        # Input ports of every type give the values written into the wide
        # class's inputs; then instances of it, each with many accesses
        # through get_port, which look up the wide class's large table.
        for ty, _ in DATA_TYPES:
            ug.port("in", ty)
        while ug.budget > 0:
            ug.instance(self.wide, min(ug.budget, 200))

    def generate_wide(self):
        em = self.em
        small = max(60, self.target // 100)
        root_size = max(16, self.target // 10)
        index = 0
        while small > 0:
            index += 1
            size = min(small, int(self.rng.lognormvariate(3.0, 0.5)) + 8)
            kind = "class" if self.rng.random() < 0.65 else "container"
            before = sum(em.counts.values())
            self.unit(f"u{index}", kind, size)
            small -= sum(em.counts.values()) - before
        wide_size = self.target - sum(em.counts.values()) - root_size
        self.wide = self.unit("wide", "class", wide_size, self.wide_body)
        root_size = max(16, self.target - sum(em.counts.values()))
        self.unit("root", "class", root_size, self.wide_root_body)
        em.line(0, "}", "}")

    def generate(self):
        em = self.em
        em.line(0, "ostrel.design @top {", "module @top {")
        em.counts["design"] += 1
        em.ref_counts["builtin.module"] += 1
        # External functions the reference calls.
        for decl in ("@src() -> f32", "@src2() -> (f32, f32)",
                     "@src4() -> (f32, f32, f32, f32)", "@get(f32) -> f32",
                     "@sink(f32, f32)", "@tick()"):
            em.ref.append(f"  func.func private {decl}")
            em.ref_counts["func.func"] += 1
        if self.shape == "wide":
            return self.generate_wide()
        remaining = self.target - 1
        if "ports" in self.features:
            hub_size = max(16, self.target // 200)
            self.hub = self.unit("hub", "class", hub_size, self.hub_body)
            remaining -= hub_size
        root_size = max(16, self.target // 50)
        remaining -= root_size
        index = 0
        while remaining > 0:
            index += 1
            size = min(remaining, int(self.rng.lognormvariate(4.0, 0.6)) + 10)
            if size < 6:
                size = remaining
            kind = "class" if self.rng.random() < 0.65 else "container"
            before = sum(em.counts.values())
            self.unit(f"u{index}", kind, size)
            remaining -= sum(em.counts.values()) - before
        self.unit("root", "class", root_size, self.root_body)
        em.line(0, "}", "}")

    def stats(self):
        ports = sum(n for kind, n in self.em.counts.items()
                    if kind in PORT_KINDS)
        return {
            "shape": self.shape,
            "ops": sum(self.em.counts.values()),
            "ref_ops": sum(self.em.ref_counts.values()),
            "ports_and_accesses": ports,
            "classes": len(self.classes),
            "containers": len(self.containers),
            "methods": len(self.methods),
            "counts": dict(sorted(self.em.counts.items())),
            "ref_counts": dict(sorted(self.em.ref_counts.items())),
        }


def shared_design(designs, ports):
    """The lines of the shared shape and its operation count: a design
    @shared whose class @Big has `ports` output ports, and `designs` designs
    that each instantiate @Big and read one of its ports."""
    lines = ["ostrel.design @shared {", "  ostrel.class sym @Big {"]
    lines += [f"    %p{i} = ostrel.port.output sym @p{i} : i32"
              for i in range(ports)]
    lines += ["  }", "}"]
    scope = "!ostrel.scoperef<@shared::@Big>"
    for k in range(designs):
        # Ports spread over the table, the same for every run.
        port = (k * 7919) % ports
        lines += [f"ostrel.design @d{k} {{",
                  "  ostrel.class sym @User {",
                  "    %big = ostrel.instance @big, <@shared::@Big>",
                  f"    %p = ostrel.get_port %big, @p{port} : {scope} -> "
                  "!ostrel.portref<out i32>",
                  "    %v = ostrel.port.read %p : !ostrel.portref<out i32>",
                  "  }", "}"]
    return lines, shared_ops(designs, ports)


def shared_ops(designs, ports):
    """The operation count of the shared shape."""
    return 2 + ports + 5 * designs


def chain_design(designs, independent):
    """The lines of the chain shape, those of its reference module and its
    operation count: `designs` designs whose class @C instantiates the @C of
    the design before it (or, `independent`, a class @L of its own design)
    and reaches its input port."""
    lines, ref = [], []
    for k in range(designs):
        lines += [f"ostrel.design @d{k} {{"]
        if independent:
            target = f"@d{k}::@L"
            # Inner names are unique across the design.
            lines += ["  ostrel.class sym @L {",
                      '    %lin = ostrel.port.input "in" sym @lin : i32',
                      "  }"]
        else:
            target = f"@d{k - 1}::@C" if k else None
        lines += ["  ostrel.class sym @C {",
                  '    %in = ostrel.port.input "in" sym @in : i32']
        if target:
            port = "@lin" if independent else "@in"
            lines += [f"    %prev = ostrel.instance @prev, <{target}>",
                      f"    %p = ostrel.get_port %prev, {port} : "
                      f"!ostrel.scoperef<{target}> -> !ostrel.portref<in i32>"]
        lines += ["  }", "}"]
        ref += [f"func.func @f{k}() {{"]
        if k:
            ref += [f"  func.call @f{k - 1}() : () -> ()"]
        ref += ["  return", "}"]
    return lines, ref, chain_ops(designs, independent)


def chain_ops(designs, independent):
    """The operation count of the chain shape."""
    if independent:
        return 6 * designs
    return 4 * designs - 2


# -- shapes for the consumers of whole designs ------------------------------


def count_ops(lines):
    """The operations among generated `lines`: one per line that starts
    with a result or an operation name (no operation spans two lines)."""
    return sum(1 for line in lines
               if line.lstrip().startswith(("%", "ostrel.", "cf.")))


def portref(direction):
    return f"!ostrel.portref<{direction} i32>"


def connect(lines, pad, scope, scope_ty, port_in, port_out, value, result):
    """Writes `value` into the input `port_in` of the scope `scope` and
    reads its output `port_out` into `result`."""
    lines += [
        f"{pad}{scope}.in = ostrel.get_port {scope}, @{port_in} : "
        f"{scope_ty} -> {portref('in')}",
        f"{pad}ostrel.port.write {scope}.in, {value} : {portref('in')}",
        f"{pad}{scope}.out = ostrel.get_port {scope}, @{port_out} : "
        f"{scope_ty} -> {portref('out')}",
        f"{pad}{result} = ostrel.port.read {scope}.out : {portref('out')}",
    ]


def linked_design(designs):
    """K designs whose class @C<k> places the @C<k-1> of the design before
    it and connects it port to port: its input drives the placed class's
    input, whose output drives its own output. @C0 passes its input
    through."""
    lines = []
    for k in range(designs):
        lines += [f"ostrel.design @d{k} {{",
                  f"  ostrel.class sym @C{k} {{",
                  "    %in = ostrel.port.input sym @in : i32",
                  "    %out = ostrel.port.output sym @out : i32",
                  f"    %v = ostrel.port.read %in : {portref('in')}"]
        result = "%v"
        if k:
            prev = f"@d{k - 1}::@C{k - 1}"
            lines.append(f"    %prev = ostrel.instance @prev, <{prev}>")
            connect(lines, "    ", "%prev", f"!ostrel.scoperef<{prev}>", "in",
                    "out", "%v", "%w")
            result = "%w"
        lines += [f"    ostrel.port.write %out, {result} : {portref('out')}",
                  "  }", "}"]
    return lines


def unit_chain(depth, leaf, top):
    """A design @d of classes @U1 ... @U<depth>, each but the last placing
    the next as @u<i+1>, and a top-level container @Top placing @U1 as @u1
    with an input @top_in and an output @top_out. `leaf` gives the lines of
    @U<depth>'s body, `top` those of @Top's after its instance."""
    lines = ["ostrel.design @d {"]
    for i in range(1, depth):
        lines += [f"  ostrel.class sym @U{i} {{",
                  f"    %u{i + 1} = ostrel.instance @u{i + 1}, "
                  f"<@d::@U{i + 1}>",
                  "  }"]
    lines += [f"  ostrel.class sym @U{depth} {{"] + leaf + ["  }"]
    lines += ["  ostrel.container sym @Top top_level {",
              "    %top_in = ostrel.port.input sym @top_in : i32",
              "    %top_out = ostrel.port.output sym @top_out : i32",
              "    %u1 = ostrel.instance @u1, <@d::@U1>"] + top + ["  }", "}"]
    return lines


def child_path_design(depth):
    """A chain of `depth` classes under a top-level container, which
    reaches the ports of the deepest one through a single path of `depth`
    child steps: it drives the deepest unit's input from its own and its
    own output from the deepest unit's output, which passes the input
    through."""
    leaf = ["    %in = ostrel.port.input sym @leaf_in : i32",
            "    %out = ostrel.port.output sym @leaf_out : i32",
            f"    %v = ostrel.port.read %in : {portref('in')}",
            f"    ostrel.port.write %out, %v : {portref('out')}"]
    steps = ", ".join(f"#ostrel.step<child, @u{i} : "
                      f"!ostrel.scoperef<@d::@U{i}>>"
                      for i in range(1, depth + 1))
    top = [f"    %p = ostrel.path [{steps}]",
           f"    %v = ostrel.port.read %top_in : {portref('in')}"]
    connect(top, "    ", "%p", f"!ostrel.scoperef<@d::@U{depth}>", "leaf_in",
            "leaf_out", "%v", "%w")
    top.append(f"    ostrel.port.write %top_out, %w : {portref('out')}")
    return unit_chain(depth, leaf, top)


def parent_path_design(depth):
    """A chain of `depth` classes under a top-level container, whose
    deepest class reaches the container's ports through a single path of
    `depth` parent steps: it reads the container's input and drives the
    container's output with it."""
    steps = ", ".join(f"#ostrel.step<parent : !ostrel.scoperef<@d::@U{i}>>"
                      for i in range(depth - 1, 0, -1))
    steps += (", " if depth > 1 else "") + \
        "#ostrel.step<parent : !ostrel.scoperef<@d::@Top>>"
    scope = "!ostrel.scoperef<@d::@Top>"
    leaf = [f"    %p = ostrel.path [{steps}]",
            f"    %p.in = ostrel.get_port %p, @top_in : {scope} -> "
            f"{portref('in')}",
            f"    %v = ostrel.port.read %p.in : {portref('in')}",
            f"    %p.out = ostrel.get_port %p, @top_out : {scope} -> "
            f"{portref('out')}",
            f"    ostrel.port.write %p.out, %v : {portref('out')}"]
    return unit_chain(depth, leaf, [])


def wide_driven_design(ops):
    """About `ops` operations in the proportions of the wide shape, with
    every input driven once: a design @w of small adder classes (about 1%,
    each placed at least once),
    one wide class @Wide (most of the rest) whose inputs each feed four
    outputs, some through an input wire and some through an instance of an
    adder, and a top-level container (about an eighth) that places @Wide
    once, drives every input of it through get_port and reads some of its
    outputs."""
    leaves = max(1, ops // 800)
    lines = ["ostrel.design @w {"]
    for k in range(leaves):
        lines += [f"  ostrel.class sym @L{k} {{",
                  f"    %a = ostrel.port.input sym @L{k}_a : i32",
                  f"    %b = ostrel.port.input sym @L{k}_b : i32",
                  f"    %y = ostrel.port.output sym @L{k}_y : i32",
                  f"    %a.v = ostrel.port.read %a : {portref('in')}",
                  f"    %b.v = ostrel.port.read %b : {portref('in')}",
                  "    %s = arith.addi %a.v, %b.v : i32",
                  f"    ostrel.port.write %y, %s : {portref('out')}",
                  "  }"]
    wide = ["  ostrel.class sym @Wide {"]
    scope = "!ostrel.scoperef<@w::@Wide>"
    top = ["  ostrel.container sym @Top top_level {",
           "    %t_in = ostrel.port.input sym @t_in : i32",
           "    %t_out = ostrel.port.output sym @t_out : i32",
           f"    %v = ostrel.port.read %t_in : {portref('in')}",
           "    %wide = ostrel.instance @wide, <@w::@Wide>"]
    kinds = ("addi", "xori", "subi", "andi")
    budget = ops - count_ops(lines) - count_ops(top) - 2
    last_read = "%v"
    g = 0
    # At least one group, which places the first adder.
    while budget > 0 or g == 0:
        group = [f"    %i{g} = ostrel.port.input sym @i{g} : i32",
                 f"    %r{g} = ostrel.port.read %i{g} : {portref('in')}"]
        for m in range(4):
            other = f"%r{g - m - 1}" if g - m - 1 >= 0 else f"%r{g}"
            out = f"%s{g}_{m}"
            group += [f"    %o{g}_{m} = ostrel.port.output sym @o{g}_{m} : "
                      "i32",
                      f"    {out} = arith.{kinds[m]} %r{g}, {other} : i32"]
            if m == 0 and g % 3 == 0:
                # Through an input wire, written once.
                group += [f"    %w{g}, %w{g}.out = ostrel.wire.input "
                          f"@w{g} : i32",
                          f"    ostrel.port.write %w{g}, {out} : "
                          f"{portref('in')}"]
                out = f"%w{g}.out"
            if m == 1 and g % 5 == 0:
                # Through an instance of an adder.
                leaf = f"@L{g // 5 % leaves}"
                group.append(f"    %n{g} = ostrel.instance @n{g}, "
                             f"<@w::{leaf}>")
                connect(group, "    ", f"%n{g}",
                        f"!ostrel.scoperef<@w::{leaf}>", f"{leaf[1:]}_a",
                        f"{leaf[1:]}_y", f"%r{g}", f"%y{g}")
                group += [f"    %n{g}.b = ostrel.get_port %n{g}, "
                          f"{leaf}_b : !ostrel.scoperef<@w::{leaf}> -> "
                          f"{portref('in')}",
                          f"    ostrel.port.write %n{g}.b, {out} : "
                          f"{portref('in')}"]
                out = f"%y{g}"
            group.append(f"    ostrel.port.write %o{g}_{m}, {out} : "
                         f"{portref('out')}")
        wide += group
        placed = [f"    %wide.i{g} = ostrel.get_port %wide, @i{g} : "
                  f"{scope} -> {portref('in')}",
                  f"    ostrel.port.write %wide.i{g}, %v : {portref('in')}"]
        if g % 8 == 0:
            placed += [f"    %wide.o{g} = ostrel.get_port %wide, @o{g}_2 : "
                       f"{scope} -> {portref('out')}",
                       f"    %t{g} = ostrel.port.read %wide.o{g} : "
                       f"{portref('out')}"]
            last_read = f"%t{g}"
        top += placed
        budget -= count_ops(group) + count_ops(placed)
        g += 1
    top += [f"    ostrel.port.write %t_out, {last_read} : {portref('out')}",
            "  }"]
    return lines + wide + ["  }"] + top + ["}"]


def deep_design(depth):
    """A chain of `depth` classes under a top-level container, connected
    port to port through the instances only: each class drives the input
    of the next from its own input and its own output from the next one's
    output; the deepest passes its input through."""
    lines = ["ostrel.design @d {"]
    for i in range(1, depth + 1):
        lines += [f"  ostrel.class sym @U{i} {{",
                  f"    %in = ostrel.port.input sym @in{i} : i32",
                  f"    %out = ostrel.port.output sym @out{i} : i32",
                  f"    %v = ostrel.port.read %in : {portref('in')}"]
        result = "%v"
        if i < depth:
            lines.append(f"    %u = ostrel.instance @u{i + 1}, "
                         f"<@d::@U{i + 1}>")
            connect(lines, "    ", "%u", f"!ostrel.scoperef<@d::@U{i + 1}>",
                    f"in{i + 1}", f"out{i + 1}", "%v", "%w")
            result = "%w"
        lines += [f"    ostrel.port.write %out, {result} : {portref('out')}",
                  "  }"]
    lines += ["  ostrel.container sym @Top top_level {",
              "    %top_in = ostrel.port.input sym @top_in : i32",
              "    %top_out = ostrel.port.output sym @top_out : i32",
              f"    %v = ostrel.port.read %top_in : {portref('in')}",
              "    %u = ostrel.instance @u1, <@d::@U1>"]
    connect(lines, "    ", "%u", "!ostrel.scoperef<@d::@U1>", "in1", "out1",
            "%v", "%w")
    lines += [f"    ostrel.port.write %top_out, %w : {portref('out')}",
              "  }", "}"]
    return lines


def designs_design(designs):
    """K independent designs, each a class that adds its two inputs and a
    top-level container that places it and connects all its ports."""
    lines = []
    for k in range(designs):
        scope = f"!ostrel.scoperef<@s{k}::@Add{k}>"
        lines += [
            f"ostrel.design @s{k} {{",
            f"  ostrel.class sym @Add{k} {{",
            "    %a = ostrel.port.input sym @a : i32",
            "    %b = ostrel.port.input sym @b : i32",
            "    %y = ostrel.port.output sym @y : i32",
            f"    %a.v = ostrel.port.read %a : {portref('in')}",
            f"    %b.v = ostrel.port.read %b : {portref('in')}",
            "    %s = arith.addi %a.v, %b.v : i32",
            f"    ostrel.port.write %y, %s : {portref('out')}",
            "  }",
            f"  ostrel.container sym @Top{k} top_level {{",
            "    %in = ostrel.port.input sym @top_in : i32",
            "    %out = ostrel.port.output sym @top_out : i32",
            f"    %v = ostrel.port.read %in : {portref('in')}",
            f"    %add = ostrel.instance @add, <@s{k}::@Add{k}>",
            f"    %add.a = ostrel.get_port %add, @a : {scope} -> "
            f"{portref('in')}",
            f"    ostrel.port.write %add.a, %v : {portref('in')}",
            f"    %add.b = ostrel.get_port %add, @b : {scope} -> "
            f"{portref('in')}",
            f"    ostrel.port.write %add.b, %v : {portref('in')}",
            f"    %add.y = ostrel.get_port %add, @y : {scope} -> "
            f"{portref('out')}",
            f"    %w = ostrel.port.read %add.y : {portref('out')}",
            f"    ostrel.port.write %out, %w : {portref('out')}",
            "  }",
            "}",
        ]
    return lines


def parse_features(text):
    if text == "all":
        return list(FEATURES)
    feats = [f for f in text.split(",") if f]
    for f in feats:
        if f not in FEATURES:
            sys.exit(f"unknown feature group '{f}' (known: {', '.join(FEATURES)})")
    if "hierarchy" not in feats:
        feats.append("hierarchy")
    if "wires" in feats and "ports" not in feats:
        sys.exit("feature group 'wires' needs 'ports'")
    if "blocks" in feats and "methods" not in feats:
        sys.exit("feature group 'blocks' needs 'methods'")
    return feats


def calls_design(calls):
    """One class @C of four methods @f0..@f3, each (i8, i8) -> i8 in two
    blocks (x < y unsigned: x + y, else x - y), whose body chains `calls`
    calls, the k-th of @f(k % 4) on the value before and the read of @in,
    from the read of its input @in to its output @out; a top-level
    container places it and connects both ports."""
    p8 = "!ostrel.portref<{} i8>".format
    lines = [
        "ostrel.design @d {",
        "  ostrel.class sym @C {",
        "    %in = ostrel.port.input sym @in : i8",
        "    %out = ostrel.port.output sym @out : i8",
        f"    %v0 = ostrel.port.read %in : {p8('in')}",
    ]
    for k in range(calls):
        lines.append(f"    %v{k + 1} = ostrel.call <@d::@f{k % 4}>(%v{k}, %v0)"
                     " : (i8, i8) -> i8")
    lines.append(f"    ostrel.port.write %out, %v{calls} : {p8('out')}")
    for m in range(4):
        lines += [
            f"    ostrel.method @f{m}(%x: i8, %y: i8) -> i8 {{",
            "      %c = arith.cmpi ult, %x, %y : i8",
            "      cf.cond_br %c, ^a, ^b",
            "    ^a:",
            "      %s = arith.addi %x, %y : i8",
            "      ostrel.return %s : i8",
            "    ^b:",
            "      %t = arith.subi %x, %y : i8",
            "      ostrel.return %t : i8",
            "    }",
        ]
    scope = "!ostrel.scoperef<@d::@C>"
    lines += [
        "  }",
        "  ostrel.container sym @Top top_level {",
        "    %in = ostrel.port.input sym @top_in : i8",
        "    %out = ostrel.port.output sym @top_out : i8",
        f"    %v = ostrel.port.read %in : {p8('in')}",
        "    %c = ostrel.instance @c, <@d::@C>",
        f"    %c.in = ostrel.get_port %c, @in : {scope} -> {p8('in')}",
        f"    ostrel.port.write %c.in, %v : {p8('in')}",
        f"    %c.out = ostrel.get_port %c, @out : {scope} -> {p8('out')}",
        f"    %w = ostrel.port.read %c.out : {p8('out')}",
        f"    ostrel.port.write %out, %w : {p8('out')}",
        "  }",
        "}",
    ]
    return lines


NETLIST_WRITERS = {"wide-driven": wide_driven_design,
                   "linked": linked_design, "child-path": child_path_design,
                   "parent-path": parent_path_design, "deep": deep_design,
                   "designs": designs_design, "calls": calls_design}


def write_netlist_shape(args):
    size = {"wide-driven": args.ops, "linked": args.designs,
            "designs": args.designs,
            "calls": args.calls}.get(args.shape, args.depth)
    if size < 1:
        sys.exit(f"the {args.shape} shape needs a size of at least 1")
    lines = NETLIST_WRITERS[args.shape](size)
    with open(args.output, "w") as f:
        f.write("\n".join(lines) + "\n")
    ops = count_ops(lines)
    if args.stats:
        with open(args.stats, "w") as f:
            json.dump({"shape": args.shape, "size": size, "ops": ops}, f,
                      indent=1)
    print(f"{args.output}: {ops} operations", file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--shape", choices=SHAPES, default="many",
                    help="the design's shape (default many)")
    ap.add_argument("--ops", type=int, default=100000,
                    help="number of operations to write (default 100000; "
                         "not for the shared shape)")
    ap.add_argument("--designs", type=int, default=1000,
                    help="shared, chain, linked and designs shapes: "
                         "designs (default 1000)")
    ap.add_argument("--shared-ports", type=int, default=5000,
                    help="shared shape: ports of the shared class "
                         "(default 5000)")
    ap.add_argument("--depth", type=int, default=1000,
                    help="child-path, parent-path and deep shapes: classes "
                         "in the chain (default 1000)")
    ap.add_argument("--calls", type=int, default=1000,
                    help="calls shape: calls in the chain (default 1000)")
    ap.add_argument("--independent", action="store_true",
                    help="chain shape: designs that do not reference each "
                         "other")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--features", default="all",
                    help="comma-separated feature groups, or 'all' "
                         f"({', '.join(FEATURES)})")
    ap.add_argument("-o", "--output", required=True,
                    help="the ostrel design to write")
    ap.add_argument("--reference",
                    help="the func/arith reference module to write")
    ap.add_argument("--stats", help="a JSON file of operation counts")
    args = ap.parse_args()

    if args.shape == "shared":
        lines, ops = shared_design(args.designs, args.shared_ports)
        with open(args.output, "w") as f:
            f.write("\n".join(lines) + "\n")
        print(f"{args.output}: {ops} operations", file=sys.stderr)
        return
    if args.shape == "chain":
        lines, ref, ops = chain_design(args.designs, args.independent)
        with open(args.output, "w") as f:
            f.write("\n".join(lines) + "\n")
        if args.reference:
            with open(args.reference, "w") as f:
                f.write("\n".join(ref) + "\n")
        print(f"{args.output}: {ops} operations", file=sys.stderr)
        return
    if args.shape in NETLIST_SHAPES:
        write_netlist_shape(args)
        return
    gen = Generator(args.ops, args.seed, parse_features(args.features),
                    args.shape)
    gen.generate()
    with open(args.output, "w") as f:
        f.write("\n".join(gen.em.design))
        f.write("\n")
    if args.reference:
        with open(args.reference, "w") as f:
            f.write("\n".join(gen.em.ref))
            f.write("\n")
    stats = gen.stats()
    if args.stats:
        with open(args.stats, "w") as f:
            json.dump(stats, f, indent=1)
    print(f"{args.output}: {stats['ops']} operations; reference: "
          f"{stats['ref_ops']} operations", file=sys.stderr)


if __name__ == "__main__":
    main()
