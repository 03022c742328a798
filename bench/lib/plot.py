"""The plotting part of bench/run: time per operation against size, one
SVG per shape, for the design and the same-binary reference."""

import math

from common import PHASES


def svg_plot(shape, sizes, res):
    """Nanoseconds per operation against operations, log-log, for the
    design and the same-binary reference: a flat line is linear
    scaling."""
    width, height = 800, 460
    left, right, top, bottom = 70, 210, 44, 50
    pw, ph = width - left - right, height - top - bottom
    colours = {"parse": "#1f77b4", "verify": "#ff7f0e",
               "parse+verify": "#2ca02c", "print": "#d62728",
               "parse+verify+print": "#17becf",
               "canonicalize": "#9467bd", "bc-write": "#8c564b",
               "bc-read": "#e377c2"}
    pts = {}
    values = []
    for phase in PHASES:
        for side in ("ostrel", "ref"):
            line = []
            for size in sizes:
                m = res[(shape, size)][side]
                v = m[phase] / m["ops"] * 1e9
                if v > 0:
                    line.append((m["ops"], v))
                    values.append(v)
            pts[(phase, side)] = line
    xs = [res[(shape, s)][side]["ops"] for s in sizes
          for side in ("ostrel", "ref")]
    x0, x1 = math.log10(min(xs)) - 0.1, math.log10(max(xs)) + 0.1
    y0 = math.floor(math.log10(min(values)))
    y1 = math.ceil(math.log10(max(values)))
    if y1 == y0:
        y1 += 1

    def px(x):
        return left + (math.log10(x) - x0) / (x1 - x0) * pw

    def py(y):
        return top + ph - (math.log10(y) - y0) / (y1 - y0) * ph

    s = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" '
         f'height="{height}" font-family="sans-serif" font-size="12">',
         f'<rect width="{width}" height="{height}" fill="white"/>',
         f'<text x="{left}" y="16" font-size="14">{shape}: time per '
         f'operation (ns, log) against size (operations, log)</text>',
         f'<text x="{left}" y="32">solid: ostrel-opt on the design; '
         f'dashed: ostrel-opt on the func/arith reference; flat is '
         f'linear</text>',
         f'<rect x="{left}" y="{top}" width="{pw}" height="{ph}" '
         f'fill="none" stroke="#888"/>']
    for e in range(y0, y1 + 1):
        for k in (1, 2, 5):
            v = k * 10 ** e
            if not (10 ** y0 <= v <= 10 ** y1):
                continue
            y = py(v)
            s.append(f'<line x1="{left}" x2="{left + pw}" y1="{y:.1f}" '
                     f'y2="{y:.1f}" stroke="#eee"/>')
            s.append(f'<text x="{left - 6}" y="{y + 4:.1f}" '
                     f'text-anchor="end">{v:g}</text>')
    for size in sizes:
        x = px(res[(shape, size)]["ostrel"]["ops"])
        s.append(f'<line x1="{x:.1f}" x2="{x:.1f}" y1="{top}" '
                 f'y2="{top + ph}" stroke="#eee"/>')
        s.append(f'<text x="{x:.1f}" y="{top + ph + 18}" '
                 f'text-anchor="middle">{size:,}</text>')
    s.append(f'<text x="{left + pw / 2}" y="{height - 10}" '
             f'text-anchor="middle">operations</text>')
    for i, phase in enumerate(PHASES):
        c = colours[phase]
        for side in ("ostrel", "ref"):
            line = pts[(phase, side)]
            if not line:
                continue
            dash = ' stroke-dasharray="6,4"' if side == "ref" else ""
            path = " ".join(f"{px(x):.1f},{py(y):.1f}" for x, y in line)
            s.append(f'<polyline points="{path}" fill="none" stroke="{c}" '
                     f'stroke-width="2"{dash}/>')
            for x, y in line:
                s.append(f'<circle cx="{px(x):.1f}" cy="{py(y):.1f}" r="3" '
                         f'fill="{c}"/>')
        ly = top + 10 + i * 20
        lx = left + pw + 20
        s.append(f'<line x1="{lx}" x2="{lx + 24}" y1="{ly}" y2="{ly}" '
                 f'stroke="{c}" stroke-width="2"/>')
        s.append(f'<text x="{lx + 30}" y="{ly + 4}">{phase}</text>')
    s.append("</svg>")
    return "\n".join(s) + "\n"
