#!/usr/bin/env python3
"""Builds a counter with an enable and a synchronous reset through the C API
and prints its Verilog:

    python3 build_counter.py <prefix>/lib/libOstrelCAPI.so [WIDTH]

A class `counter` of WIDTH bits (4 by default): at each rising edge of `clk`
it goes back to 0 while `rst` is 1, and otherwise counts up by one while
`en` is 1, from 2**WIDTH - 1 back to 0; `wrap` is 1 in the cycle whose edge
takes it back to 0. A top-level container `top` places it and connects its
ports to its own. The register reads its own next value through a wire,
written with what the adder and the enable make of the count.
"""

import sys

from ostrel import Context


def build_counter(ctx, design, width):
    """The counter class: ports clk, rst, en (inputs), count and wrap."""
    word = ctx.integer(width)
    counter = design.add_class("Counter", display="counter")
    clk = counter.add_port("in", "clk", ctx.clock)
    rst = counter.add_port("in", "rst", ctx.i1)
    en = counter.add_port("in", "en", ctx.i1)
    count = counter.add_port("out", "count", word)
    wrap = counter.add_port("out", "wrap", ctx.i1)

    # The register's next value comes back through a wire, written below.
    next_ref, next_value = counter.add_wire("next", word)
    zero = counter.constant(0, word)
    value = counter.reg(next_value, counter.read(clk.ref),
                        reset=counter.read(rst.ref), init=zero, name="value")
    enabled = counter.read(en.ref)
    plus_one = counter.addi(value, counter.constant(1, word))
    counter.write(next_ref, counter.select(enabled, plus_one, value))

    at_top = counter.cmpi("eq", value, counter.constant(-1, word))
    counter.write(count.ref, value)
    counter.write(wrap.ref, counter.andi(at_top, enabled))
    return counter, (clk, rst, en), (count, wrap)


def build(ctx, module, width):
    design = module.add_design("counter")
    counter, inputs, outputs = build_counter(ctx, design, width)

    # Each port of the counter is a port of the top-level container of the
    # same display name: inner names are unique in the design, so these
    # take fresh ones.
    top = design.add_container("Top", top_level=True, display="top")
    instance = top.add_instance("counter", counter)
    for port in inputs:
        own = top.add_port("in", design.new_name(port.name), port.type,
                           display=port.name)
        top.write(instance.port(port, top), top.read(own.ref))
    for port in outputs:
        own = top.add_port("out", design.new_name(port.name), port.type,
                           display=port.name)
        top.write(own.ref, top.read(instance.port(port, top)))
    return design


def main(argv):
    if len(argv) not in (2, 3):
        print(f"usage: {argv[0]} <libOstrelCAPI.so> [WIDTH]", file=sys.stderr)
        return 2
    width = int(argv[2]) if len(argv) == 3 else 4
    with Context(argv[1]) as ctx, ctx.module() as module:
        build(ctx, module, width)
        if not module.verify() or not module.check():
            print(module, file=sys.stderr)
            return 1
        print(module.export_verilog(), end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
