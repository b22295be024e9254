#!/usr/bin/env python3
"""Boolean areas with Shapely for the contour kit's tests.

Input lines: "S" starts a new case; "P label x0 y0 x1 y1 ..." adds a ring to the shape of
that label (the rings of one label combine by even-odd, as a glyph's contours do).
Output: one line per case, "union intersection": the areas of the union and of the
intersection of the labels' shapes.
"""
import sys
from shapely.geometry import Polygon
from shapely.validation import make_valid

cases, out = [], []
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    if f[0] == "S":
        cases.append({})
    elif f[0] == "P":
        v = list(map(float, f[2:]))
        ring = make_valid(Polygon(list(zip(v[0::2], v[1::2]))))
        shapes = cases[-1]
        shapes[f[1]] = shapes[f[1]].symmetric_difference(ring) if f[1] in shapes else ring
for shapes in cases:
    parts = list(shapes.values())
    union, inter = parts[0], parts[0]
    for p in parts[1:]:
        union = union.union(p)
        inter = inter.intersection(p)
    out.append("%.6f %.6f" % (union.area, inter.area))
open(sys.argv[2], "w").write("\n".join(out) + "\n")
