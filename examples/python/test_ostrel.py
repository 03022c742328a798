#!/usr/bin/env python3
"""Tests of ostrel.py: what each wrapper keeps alive, use after closing,
handles of another context or module, the builders of logic, and the
export with its options, to one file or one per module:

    python3 test_ostrel.py <prefix>/lib/libOstrelCAPI.so [unittest options]

Every misuse must raise a Python exception; a crash ends the run.
"""

import gc
import os
import sys
import tempfile
import unittest
import weakref

import ostrel
from ostrel import ClosedError, Context, OstrelError

LIBRARY = None


def new_unit(ctx, module=None, name="d"):
    """A module (or `module`) with a design `name` and a top-level
    container `Top` holding inputs a, b (i8), c (i1) and clk, an output y
    (i8) and a wire; returns the module and the pieces."""
    module = module or ctx.module()
    design = module.add_design(name)
    unit = design.add_container("Top", top_level=True)
    i8 = ctx.integer(8)
    ports = {n: unit.add_port("in", n, t) for n, t in
             (("a", i8), ("b", i8), ("c", ctx.i1), ("clk", ctx.clock))}
    ports["y"] = unit.add_port("out", "y", i8)
    values = {n: unit.read(p.ref) for n, p in ports.items() if n != "y"}
    return module, design, unit, ports, values


class Lifetimes(unittest.TestCase):
    def test_module_after_its_context_is_closed(self):
        ctx = Context(LIBRARY)
        module, design, unit, ports, values = new_unit(ctx)
        ctx.close()
        self.assertTrue(module.closed)
        uses = {
            "print": lambda: str(module),
            "verify": module.verify,
            "bytecode": module.bytecode,
            "run": lambda: module.run("builtin.module(canonicalize)"),
            "check": module.check,
            "export": module.export_verilog,
            "split export": lambda: module.export_split_verilog("unused"),
            "add a design": lambda: module.add_design("e"),
            "add a unit": lambda: design.add_class("C"),
            "add a port": lambda: unit.add_port("in", "p", ctx.i32),
            "read": lambda: unit.read(ports["a"].ref),
            "addi": lambda: unit.addi(values["a"], values["b"]),
            "a value's type": lambda: values["a"].type,
            "a port's type": lambda: ports["a"].type,
            "an inner name": lambda: ports["a"].name,
            "a type": lambda: str(ctx.i1),
            "a type built before": lambda: str(values and ports["a"].type),
            "make a type": lambda: ctx.integer(8),
            "make a module": ctx.module,
            "parse": lambda: ctx.parse("module {}"),
        }
        for what, use in uses.items():
            with self.subTest(what), self.assertRaises(ClosedError):
                use()

    def test_operations_after_their_module_is_closed(self):
        with Context(LIBRARY) as ctx:
            module, design, unit, ports, values = new_unit(ctx)
            i8 = ctx.integer(8)
            module.close()
            uses = {
                "print": lambda: str(module),
                "add a unit": lambda: design.add_container("C"),
                "new name": lambda: design.new_name("a"),
                "lookup": lambda: design.lookup("a"),
                "add a port": lambda: unit.add_port("in", "p", i8),
                "write": lambda: unit.write(ports["y"].ref, values["a"]),
                "constant": lambda: unit.constant(1, i8),
                "reg": lambda: unit.reg(values["a"], values["clk"]),
                "a value's type": lambda: values["a"].type,
                "a port's reference": lambda: ports["y"].ref,
            }
            for what, use in uses.items():
                with self.subTest(what), self.assertRaises(ClosedError):
                    use()
            # Types belong to the context, which is still open.
            self.assertEqual(str(i8), "i8")
            self.assertEqual(i8.width, 8)
            # A module of the same context still builds.
            new_unit(ctx)[0].close()

    def test_closing_twice_does_nothing(self):
        ctx = Context(LIBRARY)
        first, second = ctx.module(), ctx.module()
        first.close()
        first.close()
        with second:
            second.close()
        ctx.close()
        self.assertTrue(second.closed)
        ctx.close()
        second.close()
        with ctx:
            pass
        self.assertTrue(ctx.closed)

    def test_closing_a_context_closes_its_modules(self):
        ctx = Context(LIBRARY)
        modules = [new_unit(ctx)[0] for _ in range(3)]
        ctx.close()
        self.assertTrue(all(m.closed for m in modules))

    def test_wrappers_keep_their_owners_alive(self):
        def make():
            ctx = Context(LIBRARY)
            module, design, unit, ports, values = new_unit(ctx)
            return unit, values["a"], ctx.integer(16), weakref.ref(ctx), weakref.ref(module)

        unit, value, i16, ctx_ref, module_ref = make()
        gc.collect()
        # The unit holds its module, which holds its context.
        self.assertIsNotNone(ctx_ref())
        self.assertIsNotNone(module_ref())
        unit.add_port("out", "z", i16)
        self.assertIn('ostrel.port.output "z" sym @z : i16', str(unit.module))
        self.assertEqual(str(value.type), "i8")
        del unit, value
        gc.collect()
        # The type alone holds the context, not the module.
        self.assertIsNone(module_ref())
        self.assertIsNotNone(ctx_ref())
        self.assertEqual(str(i16), "i16")
        del i16
        gc.collect()
        self.assertIsNone(ctx_ref())

    def test_passes_end_what_was_wrapped_before(self):
        with Context(LIBRARY) as ctx, ctx.module() as module:
            _, design, unit, ports, values = new_unit(ctx, module)
            unit.write(ports["y"].ref, values["a"])
            # The checks change nothing: the wrappers stay usable.
            self.assertTrue(module.check())
            unit.addi(values["a"], values["b"])
            self.assertTrue(module.run("builtin.module(ostrel.design(canonicalize))"))
            for what, use in {"a unit": lambda: unit.add_wire("w", ctx.i1),
                              "a value": lambda: values["a"].type,
                              "a design": lambda: design.add_class("C")}.items():
                with self.subTest(what), self.assertRaises(ClosedError):
                    use()
            # The module is as usable as before.
            self.assertTrue(module.verify())
            self.assertIn("module Top", module.export_verilog())
            module.add_design("e")


class ForeignHandles(unittest.TestCase):
    def setUp(self):
        self.ctx = Context(LIBRARY)
        self.other = Context(LIBRARY)
        self.module, self.design, self.unit, self.ports, self.values = new_unit(self.ctx)
        # The same design in another context, and in another module of this
        # context.
        self.away = new_unit(self.other)
        self.twin = new_unit(self.ctx, name="d")
        self.addCleanup(self.other.close)
        self.addCleanup(self.ctx.close)

    def refusals(self, source):
        """What each builder of this module is given from `source`, with
        what the builders take from this module made beforehand."""
        _, design, unit, ports, values = source
        u, mine = self.unit, self.values
        theirs = unit.add_instance("i", design.add_class("C"))
        their_method = design.add_class("M").add_method("m", [], [], [])
        instance = u.add_instance("j", self.design.add_class("K"))
        caller = self.design.add_class("N").add_method("n", [], [], [])
        i16 = self.ctx.integer(16)
        return {
            "read": lambda: u.read(ports["a"].ref),
            "write through": lambda: u.write(ports["y"].ref, mine["a"]),
            "write of": lambda: u.write(self.ports["y"].ref, values["a"]),
            "addi": lambda: u.addi(mine["a"], values["b"]),
            "cmpi": lambda: u.cmpi("ult", values["a"], mine["b"]),
            "select": lambda: u.select(values["c"], mine["a"], mine["b"]),
            "extui": lambda: u.extui(values["a"], i16),
            "reg": lambda: u.reg(mine["a"], values["clk"]),
            "reg reset": lambda: u.reg(mine["a"], mine["clk"], reset=values["c"],
                                       init=mine["a"]),
            "instance": lambda: u.add_instance("i", unit),
            "get_port": lambda: u.get_port(theirs.scope, self.ports["a"]),
            "port of": lambda: instance.port(ports["a"], u),
            "path": lambda: u.add_path([theirs]),
            "call": lambda: caller.call(their_method, []),
            "return": lambda: caller.ret([values["a"]]),
        }

    def test_another_context(self):
        refusals = self.refusals(self.away)
        other_i8 = self.other.integer(8)
        u = self.unit
        refusals.update({
            "port": lambda: u.add_port("in", "p", other_i8),
            "wire": lambda: u.add_wire("w", other_i8),
            "constant": lambda: u.constant(1, other_i8),
            "trunci": lambda: u.trunci(self.values["a"], self.other.integer(4)),
            "method": lambda: u.add_method("m", [other_i8], [], ["x"]),
            "function type": lambda: self.ctx.function_type([], [other_i8])})
        before = str(self.module)
        for what, use in refusals.items():
            with self.subTest(what), self.assertRaisesRegex(ValueError, "another context"):
                use()
        self.assertEqual(str(self.module), before)
        self.assertNotEqual(other_i8, self.ctx.integer(8))

    def test_another_module(self):
        refusals = self.refusals(self.twin)
        before = str(self.module)
        for what, use in refusals.items():
            with self.subTest(what), self.assertRaisesRegex(ValueError, "another module"):
                use()
        self.assertEqual(str(self.module), before)
        # A type is the context's, whatever module it was read from.
        self.unit.add_port("in", "p", self.twin[3]["a"].type)

    def test_what_is_no_wrapper(self):
        u, v = self.unit, self.values
        for what, use in {
                "a raw type": lambda: u.add_port("in", "p", self.ctx.i32.handle),
                "a type for a value": lambda: u.addi(v["a"], self.ctx.i32),
                "a value for a type": lambda: u.extui(v["a"], v["b"]),
                "a value for an operation": lambda: u.add_instance("i", v["a"]),
                "an integer for a value": lambda: u.addi(v["a"], 1)}.items():
            with self.subTest(what), self.assertRaises(TypeError):
                use()


class Builders(unittest.TestCase):
    def setUp(self):
        self.ctx = Context(LIBRARY)
        self.addCleanup(self.ctx.close)
        self.module, self.design, self.unit, self.ports, self.values = new_unit(self.ctx)

    def test_every_operation(self):
        u, v, ctx = self.unit, self.values, self.ctx
        a, b = v["a"], v["b"]
        for name in ostrel.BINARY_OPS:
            self.assertEqual(str(getattr(u, name)(a, b).type), "i8")
        for predicate in ostrel.CMPI_PREDICATES:
            self.assertEqual(str(u.cmpi(predicate, a, b).type), "i1")
        u.select(v["c"], a, b)
        self.assertEqual(u.extui(a, ctx.integer(16)).type.width, 16)
        u.extsi(a, ctx.integer(9))
        u.trunci(a, ctx.integer(3))
        for value, type_ in ((-1, ctx.integer(8)), (255, ctx.integer(8)), (0, ctx.i1),
                             (1 << 70, ctx.integer(100)), (-(1 << 63), ctx.integer(64))):
            u.constant(value, type_)
        u.reg(a, v["clk"])
        u.write(self.ports["y"].ref,
                u.reg(a, v["clk"], reset=v["c"], init=b, name="held"))
        self.assertTrue(self.module.verify())
        text = str(self.module)
        expected = [f"arith.{name} %a.val, %b.val : i8" for name in ostrel.BINARY_OPS]
        expected += [f"arith.cmpi {p}, %a.val, %b.val : i8" for p in ostrel.CMPI_PREDICATES]
        expected += [
            "arith.select %c.val, %a.val, %b.val : i8",
            "arith.extui %a.val : i8 to i16",
            "arith.extsi %a.val : i8 to i9",
            "arith.trunci %a.val : i8 to i3",
            "arith.constant -1 : i8\n", "arith.constant false",
            "arith.constant 1180591620717411303424 : i100",
            "arith.constant -9223372036854775808 : i64",
            "quon.reg %a.val, %clk.val : i8",
            '%held = quon.reg %a.val, %clk.val reset %c.val, %b.val {name = "held"} : i8',
            "ostrel.port.write %y, %held",
        ]
        for line in expected:
            self.assertIn(line, text)
        self.assertEqual(text.count("arith.constant -1 : i8\n"), 2)
        self.assertIn("module Top", self.module.export_verilog())

    def test_refused(self):
        u, v, ctx = self.unit, self.values, self.ctx
        wide = u.read(u.add_port("in", "w", ctx.integer(16)).ref)
        before = str(self.module)
        for what, use, error in (
                ("operands of two types", lambda: u.addi(v["a"], wide), OstrelError),
                ("a clock operand", lambda: u.xori(v["clk"], v["clk"]), OstrelError),
                ("an i8 condition", lambda: u.select(v["a"], v["a"], v["b"]), OstrelError),
                ("an extension to a narrower type", lambda: u.extui(wide, ctx.integer(8)),
                 OstrelError),
                ("a truncation to a wider type", lambda: u.trunci(v["a"], wide.type),
                 OstrelError),
                ("a reset without an initial value",
                 lambda: u.reg(v["a"], v["clk"], reset=v["c"]), OstrelError),
                ("an initial value without a reset",
                 lambda: u.reg(v["a"], v["clk"], init=v["b"]), OstrelError),
                ("a register clocked by an i1", lambda: u.reg(v["a"], v["c"]), OstrelError),
                ("a constant too large", lambda: u.constant(256, ctx.integer(8)), ValueError),
                ("a constant too small", lambda: u.constant(-129, ctx.integer(8)), ValueError),
                ("a constant of a clock", lambda: u.constant(0, ctx.clock), ValueError),
                ("a comparison that is none", lambda: u.cmpi("lt", v["a"], v["b"]), ValueError),
                ("a port neither in nor out", lambda: u.add_port("inout", "p", ctx.i1),
                 ValueError),
                ("a name defined already", lambda: u.add_port("in", "a", ctx.i1), OstrelError),
                ("no width", lambda: ctx.integer(0), ValueError)):
            with self.subTest(what), self.assertRaises(error):
                use()
        self.assertEqual(str(self.module), before)

    def test_export_and_parse_failures_carry_the_diagnostics(self):
        u, v = self.unit, self.values
        u.write(self.ports["y"].ref, v["a"])
        u.write(self.ports["y"].ref, v["b"])
        with self.assertRaises(OstrelError) as failed:
            self.module.export_verilog()
        self.assertEqual(failed.exception.diagnostics[0],
                         "loc(unknown): error: output port @y has 2 drivers")
        self.assertIn("  loc(unknown): note: driven here", failed.exception.diagnostics)
        self.assertIn("output port @y has 2 drivers", str(failed.exception))
        with self.assertRaises(OstrelError) as failed:
            self.ctx.parse("ostrel.design @x {\n  ostrel.nothing\n}\n")
        self.assertEqual(failed.exception.diagnostics,
                         ["loc(\"-\":2:3): error: custom op 'ostrel.nothing' is unknown"])



class Export(unittest.TestCase):
    """The export's options, one file per module, and asynchronous resets."""

    def setUp(self):
        self.ctx = Context(LIBRARY)
        self.addCleanup(self.ctx.close)
        self.module, self.design, self.unit, self.ports, self.values = new_unit(self.ctx)
        u, v = self.unit, self.values
        u.write(self.ports["y"].ref, u.xori(v["a"], v["b"]))

    def test_named_root_without_header_or_locations(self):
        other = self.design.add_container("Other")
        other.add_port("in", "x", self.ctx.i1)
        text = self.module.export_verilog(top="Other", strip_locations=True, header=False)
        self.assertTrue(text.startswith("`default_nettype none\n\nmodule Other (\n"), text)
        self.assertNotIn("//", text)
        self.assertNotIn("module Top", text)
        self.assertTrue(text.endswith("endmodule\n\n`default_nettype wire\n"), text)
        both = self.module.export_verilog(top=["Other", "Top"])
        self.assertLess(both.index("module Other ("), both.index("module Top ("))
        bare = self.module.export_verilog(header=False, default_nettype=False)
        self.assertTrue(bare.startswith("module Top ("), bare)
        self.assertNotIn("default_nettype", bare)

    def test_header_names_the_tool_and_input(self):
        text = self.module.export_verilog(tool="gen", input_name="top.mlir")
        self.assertTrue(text.startswith("// Generated by gen from top.mlir\n"
                                        "`default_nettype none\n"), text)
        # The built module has no file location.
        self.assertTrue(self.module.export_verilog().startswith(
            "// Generated by ostrel from <unknown>\n"))

    def test_unknown_top_names_the_candidates(self):
        with self.assertRaises(OstrelError) as failed:
            self.module.export_verilog(top="nope")
        self.assertEqual(failed.exception.diagnostics, [
            "loc(unknown): error: no unit named 'nope' to export as top; candidates: Top"])
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "out")
            with self.assertRaises(OstrelError) as failed:
                self.module.export_split_verilog(out, top=["Top", "nope"])
            self.assertIn("candidates: Top", failed.exception.diagnostics[0])
            self.assertFalse(os.path.exists(out))

    def test_split_writes_a_file_per_module_and_the_list(self):
        child = self.design.add_container("Child")
        child.add_port("in", "x", self.ctx.i1)
        self.unit.add_instance("child", child)
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "nested", "out")
            self.assertIsNone(self.module.export_split_verilog(out, header=False))
            with open(os.path.join(out, "filelist.f")) as f:
                self.assertEqual(f.read(), "Child.sv\nTop.sv\n")
            with open(os.path.join(out, "Top.sv")) as f:
                top = f.read()
            self.assertTrue(top.startswith("`default_nettype none\n\nmodule Top ("), top)
            self.assertIn("  Child child (", top)
            with open(os.path.join(out, "Child.sv")) as f:
                self.assertIn("module Child (", f.read())

    def test_asynchronous_reset(self):
        u, v, i8 = self.unit, self.values, self.ctx.integer(8)
        out = u.add_port("out", "q", i8)
        five = u.constant(5, i8)
        u.write(out.ref, u.reg(v["a"], v["clk"], reset=v["c"], init=five,
                               name="held", asynchronous=True))
        self.assertTrue(self.module.verify())
        self.assertIn('quon.reg %a.val, %clk.val reset async %c.val, ', str(self.module))
        text = self.module.export_verilog(strip_locations=True)
        self.assertIn("  always @(posedge clk or posedge c)\n"
                      "    if (c)\n"
                      "      held <= 8'h5;\n"
                      "    else\n"
                      "      held <= a;\n", text)
        before = str(self.module)
        for what, use, error in (
                ("a computed reset value",
                 lambda: u.reg(v["a"], v["clk"], reset=v["c"], init=u.addi(v["a"], five),
                               asynchronous=True), OstrelError),
                ("no reset", lambda: u.reg(v["a"], v["clk"], init=five, asynchronous=True),
                 ValueError),
                ("no reset value", lambda: u.reg(v["a"], v["clk"], reset=v["c"],
                                                 asynchronous=True), ValueError),
                ("an i8 reset", lambda: u.reg(v["a"], v["clk"], reset=v["b"], init=five,
                                              asynchronous=True), OstrelError)):
            with self.subTest(what), self.assertRaises(error):
                use()
        # The refused register built nothing; the sum it was given stays.
        self.assertEqual(str(self.module).count("quon.reg"), before.count("quon.reg"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} <libOstrelCAPI.so> [unittest options]", file=sys.stderr)
        sys.exit(2)
    LIBRARY = sys.argv.pop(1)
    unittest.main()
