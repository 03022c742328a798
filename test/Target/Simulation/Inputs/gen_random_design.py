#!/usr/bin/env python3
"""Random structural designs with a model of what they compute.

    gen_random_design.py SEED OUTDIR

writes OUTDIR/design.mlir (a design of classes and containers, with
combinational `arith` operations at random widths, registers with and
without reset, wires, instances placed up to three levels deep and accessed
directly or through one-step paths, outputs of instances further down read
through child paths of several steps, inputs of the units further up read
through parent paths, names that need legalising, comparisons of
zero-extended values with wider ones and with constants their range may
not reach, of computed constants (a mask or product with 0, `x - x`,
`x ^ x`) and of a value with itself, and methods: each a
combinational function of several blocks joined by `cf.cond_br` or
`cf.switch`, with `scf.if`, static blocks of both kinds and calls of other
methods nested up to four deep, called from unit bodies, from static blocks
there and from methods),
OUTDIR/tb.v (a testbench that drives the top-level container with random
inputs, resets it on the first edge and prints its outputs every cycle),
and OUTDIR/expected.txt (what the testbench must print, computed by the
model below from the operations' definitions, not from any Verilog).

The design stays within what every value is defined for: divisors are
never zero (nor -1 for the signed kinds) and shift amounts stay below the
width. Registers hold no value before their first defined load; the model
tracks that (an operation with an undefined operand is undefined) and the
testbench prints only the outputs the model has defined.
"""

import os
import random
import sys

WIDTHS = [1, 2, 3, 4, 5, 8, 11, 16, 31, 32, 33, 64, 65]
# Multipliers and dividers stay narrow, so that synthesis stays quick.
NARROW = [w for w in WIDTHS if w <= 12]
BINARY = ["addi", "subi", "andi", "ori", "xori", "muli", "divui", "divsi",
          "remui", "remsi", "shli", "shrui", "shrsi"]
PREDICATES = ["eq", "ne", "slt", "sle", "sgt", "sge", "ult", "ule", "ugt",
              "uge"]
# Display names chosen to need the legalisation rule: keywords, characters
# that are no identifier's, a leading digit, and repeats.
ODD_NAMES = ["module", "reg", "wire", "in", "x-y", "9lives", "a.b", "", "x",
             "x", "always", "logic", "data out", "end"]
CYCLES = 12


def mask(w):
    return (1 << w) - 1


def signed(v, w):
    return v - (1 << w) if v >> (w - 1) & 1 else v


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q

# Methods compute with the operations every value is defined for, so that
# all of a method's branches can be evaluated whatever the branch taken.
METHOD_WIDTHS = [1, 2, 3, 5, 8, 13, 16, 33, 64, 70]
METHOD_BINARY = ["addi", "subi", "andi", "ori", "xori", "muli"]
# Nested calls: a method of level k calls methods of lower levels only, so
# a call from a unit reaches at most this many methods deep.
MAX_CALL_DEPTH = 4


def apply_binary(op, a, b, w):
    return {"addi": a + b, "subi": a - b, "andi": a & b, "ori": a | b,
            "xori": a ^ b, "muli": a * b}[op] & mask(w)


def apply_cmpi(pred, x, y, w):
    sx, sy = signed(x, w), signed(y, w)
    return int({"eq": x == y, "ne": x != y, "slt": sx < sy, "sle": sx <= sy,
                "sgt": sx > sy, "sge": sx >= sy, "ult": x < y, "ule": x <= y,
                "ugt": x > y, "uge": x >= y}[pred])


class Method:
    """A method: its arguments and results, its values (width, kind, args,
    block), and its shape: `straight` (one block), `cond` (a `cf.cond_br`
    on `selector`, then branches 0 and 1) or `switch` (a `cf.switch` on
    `selector` over `cases`, one branch per case and the default last).
    Each branch ends in a return or a branch to a join block, with the
    values of the results."""

    def __init__(self, index, level, owner):
        self.index = index
        self.name = "m%d" % index
        self.level = level
        self.owner = owner
        self.args = []
        self.results = []
        self.values = []
        self.shape = "straight"
        self.selector = None
        self.cases = []
        self.branches = []  # (joins, result value indices)

    def evaluate(self, args):
        vals = [None] * len(self.values)

        def run(block):
            for i, (w, kind, a, b) in enumerate(self.values):
                if b == block:
                    vals[i] = eval_method_value(self, vals, args, w, kind, a)
        run(0)
        if self.shape == "cond":
            branch = 0 if vals[self.selector] else 1
        elif self.shape == "switch":
            flag = vals[self.selector]
            branch = (self.cases.index(flag) if flag in self.cases
                      else len(self.cases))
        else:
            branch = 0
        run(branch + 1)
        return [vals[i] for i in self.branches[branch][1]]


def eval_method_value(method, vals, args, w, kind, a):
    m = mask(w)
    if kind == "arg":
        return args[a[0]]
    if kind == "constant":
        return a[0] & m
    if kind in METHOD_BINARY:
        return apply_binary(kind, vals[a[0]], vals[a[1]], w)
    if kind == "cmpi":
        return apply_cmpi(a[0], vals[a[1]], vals[a[2]],
                          method.values[a[1]][0])
    if kind == "select":
        return vals[a[1]] if vals[a[0]] else vals[a[2]]
    if kind == "trunci":
        return vals[a[0]] & m
    if kind == "extui":
        return vals[a[0]]
    if kind == "extsi":
        return signed(vals[a[0]], method.values[a[0]][0]) & m
    if kind == "if":
        c, (op1, x1, y1), (op2, x2, y2) = a
        if vals[c]:
            return apply_binary(op1, vals[x1], vals[y1], w)
        return apply_binary(op2, vals[x2], vals[y2], w)
    if kind == "sblock":
        op, x, y, _ = a
        return apply_binary(op, vals[x], vals[y], w)
    if kind == "call":
        callee, operands, _ = a
        return callee.evaluate([vals[x] for x in operands])
    if kind == "callres":
        return vals[a[0]][a[1]]
    raise ValueError(kind)


def gen_method_values(rng, method, block, count, callees):
    """Adds `count` values to `block` of `method`: block 0 is the entry
    block, whose values every branch sees."""
    values = method.values

    def add(width, kind, args):
        values.append((width, kind, args, block))
        return len(values) - 1

    def visible(i):
        return values[i][3] in (0, block) and values[i][0] > 0

    def pick(width=None):
        choices = [i for i in range(len(values))
                   if visible(i) and (width is None or values[i][0] == width)]
        return rng.choice(choices)

    def fit(i, width):
        w = values[i][0]
        if w == width:
            return i
        if w > width:
            return add(width, "trunci", [i])
        return add(width, rng.choice(["extui", "extsi"]), [i])

    def operands(width):
        return fit(pick(), width), fit(pick(), width)

    def binary(width):
        return rng.choice(METHOD_BINARY if width <= 16 else
                          [op for op in METHOD_BINARY if op != "muli"])

    for _ in range(count):
        kind = rng.random()
        w = rng.choice(METHOD_WIDTHS)
        if kind < 0.1:
            add(w, "constant", [rng.getrandbits(w)])
        elif kind < 0.4:
            add(w, binary(w), list(operands(w)))
        elif kind < 0.5:
            a = pick()
            b = fit(pick(), values[a][0])
            if b == a:
                # A value compared with itself is constant, which lint
                # reports.
                b = add(values[a][0], "constant",
                        [rng.getrandbits(values[a][0])])
            add(1, "cmpi", [rng.choice(PREDICATES), a, b])
        elif kind < 0.6:
            c = fit(pick(), 1)
            a, b = operands(w)
            add(w, "select", [c, a, b])
        elif kind < 0.7:
            c = fit(pick(), 1)
            add(w, "if", [c, (binary(w),) + operands(w),
                          (binary(w),) + operands(w)])
        elif kind < 0.8:
            add(w, "sblock", [binary(w)] + list(operands(w)) +
                [rng.random() < 0.5])
        elif callees:
            callee = rng.choice(callees)
            call = add(0, "call", [callee, [fit(pick(), aw)
                                            for aw in callee.args], block])
            for k, rw in enumerate(callee.results):
                add(rw, "callres", [call, k])


def gen_methods(rng):
    """A library of methods, each calling only methods before it, nested at
    most MAX_CALL_DEPTH deep; their classes are chosen once the units
    exist."""
    methods = []
    for index in range(rng.randint(3, 7)):
        callees = [m for m in methods if m.level < MAX_CALL_DEPTH]
        if callees and rng.random() < 0.3:
            # A method of the deepest level there is, so chains grow.
            deepest = max(m.level for m in callees)
            callees = [m for m in callees if m.level == deepest]
        method = Method(index, 1, None)
        method.args = [rng.choice(METHOD_WIDTHS)
                       for _ in range(rng.randint(1, 3))]
        method.results = [rng.choice(METHOD_WIDTHS)
                          for _ in range(rng.randint(1, 2))]
        for j, w in enumerate(method.args):
            method.values.append((w, "arg", [j], 0))
        gen_method_values(rng, method, 0, rng.randint(1, 5), callees)
        shape = rng.random()
        if shape < 0.35:
            method.shape = "cond"
            flags = [i for i, v in enumerate(method.values) if v[0] == 1]
            if not flags:
                sized = [i for i, v in enumerate(method.values) if v[0] > 0]
                a = rng.choice(sized)
                w = method.values[a][0]
                others = [i for i in sized
                          if method.values[i][0] == w and i != a]
                if others:
                    b = rng.choice(others)
                else:
                    method.values.append((w, "constant", [rng.getrandbits(w)],
                                          0))
                    b = len(method.values) - 1
                method.values.append((1, "cmpi", [rng.choice(PREDICATES), a,
                                                  b], 0))
                flags = [len(method.values) - 1]
            method.selector = rng.choice(flags)
            branches = 2
        elif shape < 0.7:
            method.shape = "switch"
            a = rng.choice([i for i, v in enumerate(method.values)
                            if v[0] > 0])
            w = method.values[a][0]
            flag_width = min(w, 2)
            if w != flag_width:
                method.values.append((flag_width, "trunci", [a], 0))
                a = len(method.values) - 1
            method.selector = a
            method.cases = rng.sample(range(1 << flag_width),
                                      rng.randint(1, 1 << flag_width))
            branches = len(method.cases) + 1
        else:
            branches = 1
        for b in range(branches):
            gen_method_values(rng, method, b + 1, rng.randint(0, 3), callees)
            results = []
            for rw in method.results:
                choices = [i for i, v in enumerate(method.values)
                           if v[3] in (0, b + 1) and v[0] > 0]
                i = rng.choice(choices)
                if method.values[i][0] != rw:
                    kind = ("trunci" if method.values[i][0] > rw else
                            rng.choice(["extui", "extsi"]))
                    method.values.append((rw, kind, [i], b + 1))
                    i = len(method.values) - 1
                results.append(i)
            joins = branches > 1 and rng.random() < 0.5
            method.branches.append((joins, results))
        method.level = 1 + max([v[2][0].level for v in method.values
                                if v[1] == "call"] + [0])
        methods.append(method)
    return methods


def emit_method(method, design):
    """The text of a method, indented for a class body."""
    out = []
    p = "%" + method.name + "_"
    v = lambda i: method_value_name(method, i)
    args = ", ".join("%sa%d: %s" % (p, j, ty(w))
                     for j, w in enumerate(method.args))
    results = ", ".join(ty(w) for w in method.results)
    out.append("    ostrel.method @%s(%s) -> (%s) {" % (method.name, args,
                                                       results))

    def emit_block(block):
        for i, (w, kind, a, b) in enumerate(method.values):
            if b != block or kind in ("arg", "callres"):
                continue
            t = ty(w)
            if kind == "constant":
                line = "arith.constant %d : %s" % (signed(a[0], w), t)
            elif kind in METHOD_BINARY:
                line = "arith.%s %s, %s : %s" % (kind, v(a[0]), v(a[1]), t)
            elif kind == "cmpi":
                line = "arith.cmpi %s, %s, %s : %s" % (
                    a[0], v(a[1]), v(a[2]), ty(method.values[a[1]][0]))
            elif kind == "select":
                line = "arith.select %s, %s, %s : %s" % (v(a[0]), v(a[1]),
                                                         v(a[2]), t)
            elif kind in ("trunci", "extui", "extsi"):
                line = "arith.%s %s : %s to %s" % (
                    kind, v(a[0]), ty(method.values[a[0]][0]), t)
            elif kind == "if":
                c, (op1, x1, y1), (op2, x2, y2) = a
                out.append("      %s = scf.if %s -> %s {" % (v(i), v(c), t))
                out.append("        %st%d = arith.%s %s, %s : %s" % (
                    p, i, op1, v(x1), v(y1), t))
                out.append("        scf.yield %st%d : %s" % (p, i, t))
                out.append("      } else {")
                out.append("        %se%d = arith.%s %s, %s : %s" % (
                    p, i, op2, v(x2), v(y2), t))
                out.append("        scf.yield %se%d : %s" % (p, i, t))
                out.append("      }")
                continue
            elif kind == "sblock":
                op, x, y, isolated = a
                keyword = "ostrel.sblock.isolated" if isolated else \
                    "ostrel.sblock"
                out.append("      ostrel.sblock.inline.begin")
                out.append("      %s = %s(%sx%d : %s = %s, %sy%d : %s = %s) "
                           "-> %s {" % (v(i), keyword, p, i, t, v(x), p, i,
                                        t, v(y), t))
                out.append("        %ss%d = arith.%s %sx%d, %sy%d : %s" % (
                    p, i, op, p, i, p, i, t))
                out.append("        ostrel.sblock.return %ss%d : %s" % (
                    p, i, t))
                out.append("      }")
                out.append("      ostrel.sblock.inline.end")
                continue
            elif kind == "call":
                callee, operands, _ = a
                line = "ostrel.call <@%s::@%s>(%s) : (%s) -> (%s)" % (
                    design, callee.name, ", ".join(v(x) for x in operands),
                    ", ".join(ty(aw) for aw in callee.args),
                    ", ".join(ty(rw) for rw in callee.results))
                n = len(callee.results)
                out.append("      %sv%d%s = %s" % (
                    p, i, ":%d" % n if n > 1 else "", line))
                continue
            out.append("      %s = %s" % (v(i), line))

    def end_branch(joins, values):
        vals = ", ".join(v(x) for x in values)
        if joins:
            out.append("      cf.br ^join(%s : %s)" % (vals, results))
        else:
            out.append("      ostrel.return %s : %s" % (vals, results))

    emit_block(0)
    if method.shape == "straight":
        # The one branch's values follow in the entry block.
        emit_block(1)
        end_branch(False, method.branches[0][1])
    else:
        if method.shape == "cond":
            out.append("      cf.cond_br %s, ^b0, ^b1" % v(method.selector))
        else:
            cases = ",\n".join("        %d: ^b%d" % (c, n)
                               for n, c in enumerate(method.cases))
            out.append("      cf.switch %s : %s, [\n        default: ^b%d,\n"
                       "%s\n      ]" % (v(method.selector),
                                        ty(method.values[method.selector][0]),
                                        len(method.cases), cases))
        for n, (joins, values) in enumerate(method.branches):
            out.append("    ^b%d:" % n)
            emit_block(n + 1)
            end_branch(joins, values)
        if any(joins for joins, _ in method.branches):
            params = ", ".join("%sj%d: %s" % (p, k, ty(w))
                               for k, w in enumerate(method.results))
            out.append("    ^join(%s):" % params)
            out.append("      ostrel.return %s : %s" % (
                ", ".join("%sj%d" % (p, k)
                          for k in range(len(method.results))), results))
    out.append("    }")
    return out


def method_value_name(method, i):
    p = "%" + method.name + "_"
    w, kind, a, _ = method.values[i]
    if kind == "arg":
        return "%sa%d" % (p, a[0])
    if kind == "callres":
        call = a[0]
        n = len(method.values[call][2][0].results)
        return "%sv%d%s" % (p, call, "#%d" % a[1] if n > 1 else "")
    return "%sv%d" % (p, i)



class Unit:
    """A unit: its ports, and its values in the order the model computes
    them. Each value is (width, kind, args, tainted)."""

    def __init__(self, index, name, is_class, is_top):
        self.index = index
        self.sym = "U%d" % index
        self.name = name
        self.is_class = is_class
        self.is_top = is_top
        self.inputs = []   # widths of the data inputs
        self.outputs = []  # (width, value index)
        self.values = []
        self.regs = []     # value indices of registers
        self.children = []  # (unit, instance symbol, input value indices)
        self.out_taint = []


def gen_unit(rng, index, children_pool, is_top, methods):
    unit = Unit(index, "top" if is_top else rng.choice(ODD_NAMES),
                is_class=not is_top and rng.random() < 0.5, is_top=is_top)
    values = unit.values

    def add(width, kind, args, tainted=False):
        values.append((width, kind, args, tainted))
        return len(values) - 1

    def pick(width=None, clean=False):
        choices = [i for i, v in enumerate(values)
                   if v[0] > 0 and (width is None or v[0] == width) and
                   not (clean and v[3])]
        if not choices:
            return None
        return rng.choice(choices)

    def fit(i, width, clean=False):
        """A value of `width` derived from value i."""
        w = values[i][0]
        if w == width:
            return i
        if w > width:
            return add(width, "trunci", [i], values[i][3])
        return add(width, rng.choice(["extui", "extsi"]), [i], values[i][3])

    for _ in range(rng.randint(1, 4)):
        w = rng.choice(WIDTHS)
        unit.inputs.append(w)
        add(w, "input", [len(unit.inputs) - 1])
    add(1, "rst", [])

    # Children, placed at random points between the operations.
    n_ops = rng.randint(6, 18)
    placements = sorted(rng.sample(range(n_ops), min(len(children_pool),
                                                       rng.randint(1, 2))))
    child_choices = list(children_pool)
    reset_regs = []
    plain_regs = []
    for step in range(n_ops):
        if placements and placements[0] == step:
            placements.pop(0)
            child = rng.choice(child_choices)
            sym = "U%d_i%d" % (index, len(unit.children))
            inputs = [fit(pick(), w) for w in child.inputs]
            outs = []
            for o, (w, _) in enumerate(child.outputs):
                outs.append(add(w, "child", [len(unit.children), o],
                                child.out_taint[o]))
            unit.children.append((child, sym, inputs))
            # Outputs of the child's own instances, further down, read
            # through a path of two or more child steps.
            for _ in range(rng.randint(1, 2)):
                chain, node = [len(unit.children) - 1], child
                while node.children and (len(chain) == 1 or
                                         rng.random() < 0.5):
                    chain.append(rng.randrange(len(node.children)))
                    node = node.children[chain[-1]][0]
                if len(chain) > 1:
                    o = rng.randrange(len(node.outputs))
                    add(node.outputs[o][0], "desc", [chain, o],
                        node.out_taint[o])
        if methods and rng.random() < 0.2:
            # A call of a method, directly in the body or in a static block
            # there.
            method = rng.choice(methods)
            operands = [fit(pick(), w) for w in method.args]
            tainted = any(values[x][3] for x in operands)
            call = add(0, "call", [method, operands, rng.random() < 0.4],
                       tainted)
            for k, w in enumerate(method.results):
                add(w, "callres", [call, k], tainted)
            continue
        kind = rng.random()
        if kind < 0.12:
            w = rng.choice(WIDTHS)
            add(w, "constant", [rng.getrandbits(w)])
        elif kind < 0.55:
            op = rng.choice(BINARY)
            w = rng.choice(NARROW if op.startswith(("mul", "div", "rem"))
                           and True else WIDTHS)
            if op.startswith(("div", "rem")):
                w = max(w, 2)
            a = fit(pick(), w)
            b = fit(pick(), w)
            tainted = values[a][3] or values[b][3]
            if op.startswith(("div", "rem")):
                # Never zero; for the signed kinds bit 1 clear, so never -1.
                if op in ("divsi", "remsi"):
                    b = add(w, "andi", [b, add(w, "constant", [mask(w) ^ 2])],
                            tainted)
                b = add(w, "ori", [b, add(w, "constant", [1])], tainted)
            elif op.startswith("sh"):
                limit = 1
                while limit * 2 <= w:
                    limit *= 2
                b = add(w, "andi", [b, add(w, "constant", [limit - 1])],
                        tainted)
            add(w, op, [a, b], tainted)
        elif kind < 0.68:
            a = pick()
            w = values[a][0]
            b = fit(pick(), w)
            shape = rng.random()
            if shape < 0.25:
                # A zero-extended narrow value against a wide one, or
                # against a constant that its range may or may not reach.
                narrow = pick()
                n = values[narrow][0]
                if n < w:
                    a = add(w, "extui", [narrow], values[narrow][3])
                if rng.random() < 0.5:
                    b = add(w, "constant", [rng.choice(
                        [0, 1, mask(w), 1 << (w - 1), 1 << min(n, w - 1),
                         rng.getrandbits(w)]) & mask(w)])
            elif shape < 0.4:
                # A computed constant: zero through a mask or a product, or
                # the difference or xor of a value with itself.
                x = fit(pick(), w)
                how = rng.choice(["andi", "muli", "subi", "xori"])
                if how in ("andi", "muli"):
                    b = add(w, how, [x, add(w, "constant", [0])],
                            values[x][3])
                else:
                    b = add(w, how, [x, x], values[x][3])
            elif shape < 0.5:
                # A value compared with itself.
                b = a
            if rng.random() < 0.5:
                a, b = b, a
            add(1, "cmpi", [rng.choice(PREDICATES), a, b],
                values[a][3] or values[b][3])
        elif kind < 0.76:
            c = fit(pick(), 1)
            a = pick()
            w = values[a][0]
            b = fit(pick(), w)
            add(w, "select", [c, a, b],
                values[a][3] or values[b][3] or values[c][3])
        elif kind < 0.86:
            a = pick()
            add(values[a][0], "wire", [a, rng.random() < 0.5], values[a][3])
        else:
            w = rng.choice(WIDTHS)
            with_reset = rng.random() < 0.6
            reg = add(w, "reg", [None, with_reset, rng.getrandbits(w)],
                      not with_reset)
            (reset_regs if with_reset else plain_regs).append(reg)
            unit.regs.append(reg)
    # Register inputs, chosen once every value exists: a register may read
    # itself or anything after it, since it breaks the loop.
    for reg in unit.regs:
        w, _, args, tainted = values[reg]
        d = pick(clean=tainted)
        if d is None:
            d = add(w, "constant", [rng.getrandbits(w)])
        args[0] = fit(d, w)
    # Every value nothing reads becomes an output, so that a fault in any
    # operation shows; a unit has at least one output.
    used = set()
    for w, kind, args, _ in values:
        if kind in ("child", "desc", "input", "constant", "rst", "callres"):
            continue
        if kind == "call":
            used.update(args[1])
        elif kind == "cmpi":
            used.update(args[1:])
        elif kind == "wire":
            used.add(args[0])
        elif kind == "reg":
            used.add(args[0])
        else:
            used.update(args)
    for child, _, inputs in unit.children:
        used.update(inputs)
    sinks = [i for i, v in enumerate(values)
             if i not in used and v[1] not in ("input", "rst", "constant",
                                                "call")]
    for i in (sinks or [pick()])[:12]:
        unit.outputs.append((values[i][0], i))
        unit.out_taint.append(values[i][3])
    return unit


def add_parent_reads(rng, units):
    """Outputs that also depend on an input of a unit further up, read
    through a path of parent steps. A parent step names one unit, so only
    units that one unit places (however often) read upwards, and a second
    step only when that unit is in turn placed by one unit."""
    placers = {}
    for parent in units:
        for child, _, _ in parent.children:
            placers.setdefault(child.sym, set()).add(parent)

    def only_placer(unit):
        found = placers.get(unit.sym, set())
        return next(iter(found)) if len(found) == 1 else None

    for unit in units:
        chain = []
        above = only_placer(unit)
        while above and (not chain or rng.random() < 0.5):
            chain.append(above)
            above = only_placer(above)
        if not chain or not chain[-1].inputs or rng.random() < 0.3:
            continue
        values = unit.values

        def add(width, kind, args):
            values.append((width, kind, args, True))
            return len(values) - 1

        j = rng.randrange(len(chain[-1].inputs))
        k = rng.randrange(len(unit.outputs))
        w, old = unit.outputs[k]
        up = add(chain[-1].inputs[j], "up", [[u.sym for u in chain], j])
        if values[up][0] > w:
            up = add(w, "trunci", [up])
        elif values[up][0] < w:
            up = add(w, rng.choice(["extui", "extsi"]), [up])
        unit.outputs[k] = (w, add(w, "xori", [old, up]))


class Model:
    """Cycle-accurate evaluation of a unit's instance and its children."""

    def __init__(self, unit):
        self.unit = unit
        # None stands for a value not yet defined: a register before the
        # edge that resets it or loads it with a defined value.
        self.state = {r: None for r in unit.regs}
        self.children = [Model(c) for c, _, _ in unit.children]
        self.vals = None

    def evaluate(self, inputs, rst, above=()):
        """`above` holds the inputs of the units further up, the parent's
        first."""
        unit = self.unit
        vals = [None] * len(unit.values)
        self.vals = vals
        for i, (w, kind, args, _) in enumerate(unit.values):
            m = mask(w)
            if kind in ("input", "rst", "constant", "reg", "child", "desc",
                        "up"):
                operands = []
            elif kind == "wire":
                operands = args[:1]
            elif kind == "cmpi":
                operands = args[1:]
            elif kind == "call":
                operands = args[1]
            elif kind == "callres":
                operands = args[:1]
            else:
                operands = args
            if any(vals[x] is None for x in operands):
                # An operation of an undefined operand is taken as undefined,
                # although Verilog may still compute a value for some.
                vals[i] = None
                continue
            if kind == "input":
                v = inputs[args[0]]
            elif kind == "rst":
                v = rst
            elif kind == "constant":
                v = args[0] & m
            elif kind == "reg":
                v = self.state[i]
            elif kind == "wire":
                v = vals[args[0]]
            elif kind == "child":
                n, o = args
                child = self.children[n]
                if o == 0:
                    child.outs = child.evaluate(
                        [vals[x] for x in unit.children[n][2]], rst,
                        (inputs,) + above)
                v = child.outs[o]
            elif kind == "desc":
                chain, o = args
                node = self.children[chain[0]]
                for n in chain[1:]:
                    node = node.children[n]
                v = node.outs[o]
            elif kind == "up":
                chain, j = args
                v = above[len(chain) - 1][j]
            elif kind == "call":
                v = args[0].evaluate([vals[x] for x in args[1]])
            elif kind == "callres":
                v = vals[args[0]][args[1]]
            elif kind == "trunci":
                v = vals[args[0]] & m
            elif kind == "extui":
                v = vals[args[0]]
            elif kind == "extsi":
                a = args[0]
                v = signed(vals[a], unit.values[a][0]) & m
            elif kind == "cmpi":
                pred, a, b = args
                wa = unit.values[a][0]
                x, y = vals[a], vals[b]
                sx, sy = signed(x, wa), signed(y, wa)
                v = int({"eq": x == y, "ne": x != y, "slt": sx < sy,
                         "sle": sx <= sy, "sgt": sx > sy, "sge": sx >= sy,
                         "ult": x < y, "ule": x <= y, "ugt": x > y,
                         "uge": x >= y}[pred])
            elif kind == "select":
                c, a, b = args
                v = vals[a] if vals[c] else vals[b]
            else:
                a, b = vals[args[0]], vals[args[1]]
                sa, sb = signed(a, w), signed(b, w)
                v = {"addi": lambda: a + b, "subi": lambda: a - b,
                     "andi": lambda: a & b, "ori": lambda: a | b,
                     "xori": lambda: a ^ b, "muli": lambda: a * b,
                     "divui": lambda: a // b, "remui": lambda: a % b,
                     "divsi": lambda: tdiv(sa, sb),
                     "remsi": lambda: sa - tdiv(sa, sb) * sb,
                     "shli": lambda: a << b, "shrui": lambda: a >> b,
                     "shrsi": lambda: sa >> b}[kind]() & m
            vals[i] = v
        return [vals[i] for _, i in unit.outputs]

    def edge(self, rst):
        unit = self.unit
        for r in unit.regs:
            _, _, (d, with_reset, init), _ = unit.values[r]
            self.state[r] = init if (with_reset and rst) else self.vals[d]
        for child in self.children:
            child.edge(rst)


def ty(w):
    return "i%d" % w


def emit_unit(unit, design, methods):
    out = []
    keyword = "ostrel.class" if unit.is_class else "ostrel.container"
    hint = ' "%s"' % unit.name if unit.name else ""
    top = " top_level" if unit.is_top else ""
    out.append("  %s%s sym @%s%s {" % (keyword, hint, unit.sym, top))
    s = unit.sym
    port_names = [n for n in ODD_NAMES if n]

    def port(direction, sym, name, t):
        return '    %%%s = ostrel.port.%s "%s" sym @%s : %s' % (
            sym, direction, name, sym, t)

    out.append(port("input", s + "_clk", "clk", "!quon.clock"))
    out.append(port("input", s + "_rst", "rst", "i1"))
    for j, w in enumerate(unit.inputs):
        out.append(port("input", "%s_in%d" % (s, j),
                        port_names[(unit.index + j) % len(port_names)],
                        ty(w)))
    for j, (w, _) in enumerate(unit.outputs):
        out.append(port("output", "%s_out%d" % (s, j),
                        port_names[(unit.index * 3 + j) % len(port_names)],
                        ty(w)))
    out.append("    %%clk = ostrel.port.read %%%s_clk : "
               "!ostrel.portref<in !quon.clock>" % s)
    def v(i):
        w, kind, args, _ = unit.values[i]
        if kind == "callres":
            n = len(unit.values[args[0]][2][0].results)
            return "%%v%d%s" % (args[0], "#%d" % args[1] if n > 1 else "")
        return "%%v%d" % i
    for n, (child, sym, inputs) in enumerate(unit.children):
        kind = "instance" if child.is_class else "container.instance"
        ref = "!ostrel.scoperef<@%s::@%s>" % (design, child.sym)
        out.append("    %%%s = ostrel.%s @%s, <@%s::@%s>" % (
            sym, kind, sym, design, child.sym))
        scope = "%" + sym
        if not child.is_class and (unit.index + n) % 2 == 0:
            # A one-step path into a container instance is that instance.
            out.append("    %%%s.path = ostrel.path [#ostrel.step<child, "
                       "@%s : %s>]" % (sym, sym, ref))
            scope = "%%%s.path" % sym
        ports = ([("clk", "!quon.clock", "%clk"),
                  ("rst", "i1", "%%v%d" % rst_index(unit))] +
                 [("in%d" % j, ty(w), v(inputs[j]))
                  for j, w in enumerate(child.inputs)])
        for pname, t, value in ports:
            out.append("    %%%s.%s = ostrel.get_port %s, @%s_%s : %s -> "
                       "!ostrel.portref<in %s>" % (sym, pname, scope,
                                                   child.sym, pname, ref, t))
            out.append("    ostrel.port.write %%%s.%s, %s : "
                       "!ostrel.portref<in %s>" % (sym, pname, value, t))
        for o, (w, _) in enumerate(child.outputs):
            out.append("    %%%s.out%d = ostrel.get_port %s, @%s_out%d : %s "
                       "-> !ostrel.portref<out %s>" % (
                           sym, o, scope, child.sym, o, ref, ty(w)))
    for i, (w, kind, args, _) in enumerate(unit.values):
        t = ty(w)
        if kind == "callres":
            continue
        if kind == "call":
            method, operands, in_block = args
            n = len(method.results)
            results = ", ".join(ty(rw) for rw in method.results)
            types = ", ".join(ty(aw) for aw in method.args)
            count = ":%d" % n if n > 1 else ""
            if not in_block:
                out.append("    %%v%d%s = ostrel.call <@%s::@%s>(%s) : (%s) "
                           "-> (%s)" % (i, count, design, method.name,
                                        ", ".join(v(x) for x in operands),
                                        types, results))
                continue
            inputs = ", ".join("%%v%d_p%d : %s = %s" % (i, k, ty(aw), v(x))
                               for k, (aw, x) in enumerate(
                                   zip(method.args, operands)))
            out.append("    %%v%d%s = ostrel.sblock(%s) -> (%s) {" % (
                i, count, inputs, results))
            out.append("      %%v%d_c%s = ostrel.call <@%s::@%s>(%s) : (%s) "
                       "-> (%s)" % (i, count, design, method.name,
                                    ", ".join("%%v%d_p%d" % (i, k)
                                              for k in range(len(operands))),
                                    types, results))
            returned = ", ".join("%%v%d_c%s" % (i, "#%d" % k if n > 1 else "")
                                 for k in range(n))
            out.append("      ostrel.sblock.return %s : %s" % (returned,
                                                              results))
            out.append("    }")
            continue
        if kind == "input":
            line = "ostrel.port.read %%%s_in%d : !ostrel.portref<in %s>" % (
                s, args[0], t)
        elif kind == "rst":
            line = "ostrel.port.read %%%s_rst : !ostrel.portref<in i1>" % s
        elif kind == "constant":
            line = "arith.constant %d : %s" % (signed(args[0], w), t)
        elif kind == "reg":
            d, with_reset, init = args
            if with_reset:
                out.append("    %%c%d = arith.constant %d : %s" % (
                    i, signed(init, w), t))
                line = "quon.reg %s, %%clk reset %s, %%c%d : %s" % (
                    v(d), v(rst_index(unit)), i, t)
            else:
                line = "quon.reg %s, %%clk : %s" % (v(d), t)
            if i % 3 == 0:
                line = line.replace(" : ", ' {name = "%s"} : ' % (
                    port_names[i % len(port_names)]), 1)
        elif kind == "wire":
            a, is_input = args
            wsym = "%s_w%d" % (s, i)
            if is_input:
                out.append("    %%%s, %%%s.out = ostrel.wire.input @%s : %s"
                           % (wsym, wsym, wsym, t))
                out.append("    ostrel.port.write %%%s, %s : "
                           "!ostrel.portref<in %s>" % (wsym, v(a), t))
                line = "ostrel.port.read %%%s : !ostrel.portref<in %s>" % (
                    wsym, t)
            else:
                out.append("    %%%s = ostrel.wire.output @%s, %s : %s" % (
                    wsym, wsym, v(a), t))
                line = "ostrel.port.read %%%s : !ostrel.portref<out %s>" % (
                    wsym, t)
        elif kind == "child":
            n, o = args
            line = "ostrel.port.read %%%s.out%d : !ostrel.portref<out %s>" % (
                unit.children[n][1], o, t)
        elif kind == "desc":
            chain, o = args
            steps, node = [], unit
            for n in chain:
                child, sym, _ = node.children[n]
                steps.append("#ostrel.step<child, @%s : "
                             "!ostrel.scoperef<@%s::@%s>>" % (sym, design,
                                                              child.sym))
                node = child
            ref = "!ostrel.scoperef<@%s::@%s>" % (design, node.sym)
            out.append("    %%p%d = ostrel.path [%s]" % (i, ", ".join(steps)))
            out.append("    %%p%d.port = ostrel.get_port %%p%d, @%s_out%d : %s "
                       "-> !ostrel.portref<out %s>" % (i, i, node.sym, o, ref,
                                                       t))
            line = "ostrel.port.read %%p%d.port : !ostrel.portref<out %s>" % (
                i, t)
        elif kind == "up":
            chain, j = args
            steps = ["#ostrel.step<parent : !ostrel.scoperef<@%s::@%s>>" % (
                design, sym) for sym in chain]
            ref = "!ostrel.scoperef<@%s::@%s>" % (design, chain[-1])
            out.append("    %%p%d = ostrel.path [%s]" % (i, ", ".join(steps)))
            out.append("    %%p%d.port = ostrel.get_port %%p%d, @%s_in%d : %s "
                       "-> !ostrel.portref<in %s>" % (i, i, chain[-1], j, ref,
                                                      t))
            line = "ostrel.port.read %%p%d.port : !ostrel.portref<in %s>" % (
                i, t)
        elif kind in ("trunci", "extui", "extsi"):
            a = args[0]
            line = "arith.%s %s : %s to %s" % (kind, v(a),
                                               ty(unit.values[a][0]), t)
        elif kind == "cmpi":
            pred, a, b = args
            line = "arith.cmpi %s, %s, %s : %s" % (pred, v(a), v(b),
                                                   ty(unit.values[a][0]))
        elif kind == "select":
            c, a, b = args
            line = "arith.select %s, %s, %s : %s" % (v(c), v(a), v(b), t)
        else:
            line = "arith.%s %s, %s : %s" % (kind, v(args[0]), v(args[1]), t)
        out.append("    %s = %s" % (v(i), line))
    for j, (w, i) in enumerate(unit.outputs):
        out.append("    ostrel.port.write %%%s_out%d, %s : "
                   "!ostrel.portref<out %s>" % (s, j, v(i), ty(w)))
    for method in methods:
        if method.owner is unit:
            out += emit_method(method, design)
    out.append("  }")
    return out


def rst_index(unit):
    return next(i for i, val in enumerate(unit.values) if val[1] == "rst")


def main():
    seed = int(sys.argv[1])
    outdir = sys.argv[2]
    rng = random.Random(seed)
    # Mostly three levels, so that paths of several steps have room.
    depth = rng.choice([1, 2, 3, 3, 3])
    methods = gen_methods(rng)
    levels = []
    index = 0
    for level in range(depth):
        pool = levels[-1] if levels else []
        units = []
        for _ in range(1 if level == depth - 1 else rng.randint(1, 2)):
            units.append(gen_unit(rng, index, pool, level == depth - 1,
                                  methods))
            index += 1
        levels.append(units)
    # Each method goes into one of the design's classes, or into a class of
    # its own that nothing places when there is none.
    classes = [u for units in levels for u in units if u.is_class]
    library = None
    if not classes:
        library = Unit(index, "lib", is_class=True, is_top=False)
        classes = [library]
    for method in methods:
        method.owner = rng.choice(classes)
    add_parent_reads(rng, [u for units in levels for u in units])
    top = levels[-1][0]
    design = "rd%d" % seed
    lines = ["// Generated by gen_random_design.py from seed %d." % seed,
             "ostrel.design @%s {" % design]
    for units in levels:
        for unit in units:
            lines += emit_unit(unit, design, methods)
    if library:
        lines.append('  ostrel.class "lib" sym @%s {' % library.sym)
        for method in methods:
            lines += emit_method(method, design)
        lines.append("  }")
    lines.append("}")
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "design.mlir"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # The testbench, connecting by position: clk, rst, inputs, outputs.
    model = Model(top)
    tb = ["module tb;", "  reg clk = 0, rst = 1;"]
    for j, w in enumerate(top.inputs):
        tb.append("  reg [%d:0] in%d;" % (w - 1, j))
    for j, (w, _) in enumerate(top.outputs):
        tb.append("  wire [%d:0] out%d;" % (w - 1, j))
    conns = (["clk", "rst"] + ["in%d" % j for j in range(len(top.inputs))] +
             ["out%d" % j for j in range(len(top.outputs))])
    tb.append("  top dut (%s);" % ", ".join(conns))
    tb.append("  initial begin")
    expected = []
    for cycle in range(CYCLES):
        rst = 1 if cycle == 0 else int(rng.random() < 0.15)
        inputs = [rng.getrandbits(w) for w in top.inputs]
        tb.append("    rst = %d;" % rst)
        for j, (w, value) in enumerate(zip(top.inputs, inputs)):
            tb.append("    in%d = %d'h%x;" % (j, w, value))
        tb.append("    #1;")
        outs = model.evaluate(inputs, rst)
        for j, ((w, _), o) in enumerate(zip(top.outputs, outs)):
            if o is None:
                continue
            tb.append('    $display("cycle %d out%d %%h", out%d);' % (
                cycle, j, j))
            expected.append("cycle %d out%d %0*x" % (cycle, j, (w + 3) // 4,
                                                      o))
        model.edge(rst)
        tb.append("    clk = 1; #1; clk = 0;")
    tb += ["    $finish;", "  end", "endmodule"]
    with open(os.path.join(outdir, "tb.v"), "w") as f:
        f.write("\n".join(tb) + "\n")
    with open(os.path.join(outdir, "expected.txt"), "w") as f:
        f.write("\n".join(expected) + "\n")


if __name__ == "__main__":
    main()
