#!/usr/bin/python3
"""Writes an EPS drawing of painted triangles with cairo: triangles count, filled one by one
on a grid, in one colour ("one") or each in a colour of its own ("many"); with "random" as
the fourth argument the triangles lie at random places (a fixed seed) and overlap."""
import math
import random
import sys

import cairo

path, count, colours = sys.argv[1], int(sys.argv[2]), sys.argv[3]
scattered = len(sys.argv) > 4 and sys.argv[4] == "random"
side = int(math.ceil(math.sqrt(count)))
size = 6.0
surface = cairo.PSSurface(path, side * size + 10, side * size + 10)
surface.set_eps(True)
cr = cairo.Context(surface)
cr.set_source_rgb(0.2, 0.3, 0.4)
rng = random.Random(137)
for i in range(count):
    if scattered:
        x, y = 5 + rng.uniform(0, (side - 1) * size), 5 + rng.uniform(0, (side - 1) * size)
        scale = rng.uniform(0.5, 3.0)
    else:
        x, y = 5 + (i % side) * size, 5 + (i // side) * size
        scale = 1.0
    if colours == "many":
        cr.set_source_rgb((i % 251) / 250.0, (i // 251 % 241) / 240.0, (i % 7) / 6.0)
    s = size * scale
    cr.move_to(x, y)
    cr.line_to(x + s * 0.8, y + s * 0.1)
    cr.line_to(x + s * 0.3, y + s * 0.85)
    cr.close_path()
    cr.fill()
surface.finish()
