#!/usr/bin/env python3
"""Builds a two-level design from scratch through the C API, checks it and
prints it:

    python3 build_design.py <prefix>/lib/libOstrelCAPI.so

A class `Adder` with two inputs, an output and two methods (one calling the
other), and a top-level container `Core` that instantiates it, drives its
inputs and reads its output. Inner names are unique in the whole design,
so the second port the user calls "a" gets a fresh inner name.
"""

import sys

from ostrel import Context


def build(ctx, module):
    design = module.add_design("top")

    adder = design.add_class("Adder", display="adder")
    a = adder.add_port("in", "a", ctx.i32)
    b = adder.add_port("in", "b", ctx.i32)
    total = adder.add_port("out", "sum", ctx.i32)
    adder.write(total.ref, adder.read(a.ref))

    identity = adder.add_method("identity", [ctx.i32], [ctx.i32], ["x"])
    identity.ret(identity.args)
    apply = adder.add_method("apply", [ctx.i32], [ctx.i32], ["x"])
    apply.ret(apply.call(identity, apply.args))

    core = design.add_container("Core", top_level=True)
    # "a" is taken by the adder's port: the namespace makes a fresh name.
    source = core.add_port("in", design.new_name("a"), ctx.i32, display="a")
    instance = core.add_instance("adder", adder)
    value = core.read(source.ref)
    core.write(instance.port(a, core), value)
    core.write(instance.port(b, core), value)
    core.read(instance.port(total, core))
    core.add_path([instance])
    return design


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} <libOstrelCAPI.so>", file=sys.stderr)
        return 2
    with Context(argv[1]) as ctx, ctx.module() as module:
        design = build(ctx, module)
        print(f"verified: {int(module.verify())}")
        print(f"ostrel-check: {'passed' if module.check() else 'failed'}")
        print(module, end="")
        print(f"@a_0 is {design.lookup('a_0').name}")

        # A design name or an inner name defined twice is refused.
        for attempt in (lambda: module.add_design("top"),
                        lambda: design.add_class("Adder")):
            try:
                attempt()
            except Exception as error:
                print(f"refused: {error}")

        # Bytecode reads back to the same module.
        with ctx.parse(module.bytecode()) as copy:
            print(f"bytecode round trip: {'same' if str(copy) == str(module) else 'differs'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
