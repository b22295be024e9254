#!/usr/bin/python3
"""Writes an EPS drawing of painted triangles with cairo: triangles count, filled one by one
on a grid, in one colour ("one") or each in a colour of its own ("many")."""
import math
import sys

import cairo

path, count, colours = sys.argv[1], int(sys.argv[2]), sys.argv[3]
side = int(math.ceil(math.sqrt(count)))
size = 6.0
surface = cairo.PSSurface(path, side * size + 10, side * size + 10)
surface.set_eps(True)
cr = cairo.Context(surface)
cr.set_source_rgb(0.2, 0.3, 0.4)
for i in range(count):
    x, y = 5 + (i % side) * size, 5 + (i // side) * size
    if colours == "many":
        cr.set_source_rgb((i % 251) / 250.0, (i // 251 % 241) / 240.0, (i % 7) / 6.0)
    cr.move_to(x, y)
    cr.line_to(x + size * 0.8, y + size * 0.1)
    cr.line_to(x + size * 0.3, y + size * 0.85)
    cr.close_path()
    cr.fill()
surface.finish()
