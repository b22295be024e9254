#!/usr/bin/python3
"""Writes a map-like EPS drawing with cairo: land masses with lakes, rivers, roads and
city blocks in several colours (the EPS import benchmark's second drawing)."""
import math
import random
import sys

import cairo

random.seed(7)
surface = cairo.PSSurface(sys.argv[1], 800, 600)
surface.set_eps(True)
cr = cairo.Context(surface)
# Land with lakes (even-odd), smooth coasts.
cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
for island in range(12):
    cx, cy, r = random.uniform(80, 720), random.uniform(80, 520), random.uniform(40, 90)
    cr.set_source_rgb(0.3, 0.6, 0.2)
    n = 24
    pts = [(cx + r * (1 + 0.2 * math.sin(5 * a)) * math.cos(a),
            cy + r * (1 + 0.2 * math.sin(5 * a)) * math.sin(a))
           for a in (2 * math.pi * i / n for i in range(n))]
    cr.move_to(*pts[0])
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        cr.curve_to(p0[0] + (p1[0] - p0[0]) / 3 + 3, p0[1] + (p1[1] - p0[1]) / 3,
                    p0[0] + 2 * (p1[0] - p0[0]) / 3, p0[1] + 2 * (p1[1] - p0[1]) / 3 - 3, *p1)
    cr.close_path()
    cr.new_sub_path()
    cr.arc(cx, cy, r * 0.3, 0, 2 * math.pi)
    cr.close_path()
    cr.fill()
# Rivers and roads (stroked polylines).
for road in range(120):
    cr.set_source_rgb(*random.choice([(0.1, 0.2, 0.8), (0.5, 0.5, 0.5), (0.8, 0.1, 0.1)]))
    cr.move_to(random.uniform(0, 800), random.uniform(0, 600))
    for _ in range(20):
        cr.rel_line_to(random.uniform(-20, 20), random.uniform(-20, 20))
    cr.stroke()
# City blocks.
for block in range(800):
    cr.set_source_rgb(0.6, 0.55, 0.5)
    x, y = random.uniform(0, 780), random.uniform(0, 580)
    cr.rectangle(x, y, random.uniform(3, 12), random.uniform(3, 12))
    cr.fill()
surface.finish()
