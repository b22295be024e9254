#!/usr/bin/env python3
"""Classifies points and polygon pairs with Shapely for the contour kit's tests.

Input lines: "P x0 y0 x1 y1 ..." (a polygon), "Q x y" (a point), "C" (ask for the
containment table). Output: for every point, one line with a character per polygon:
1 inside, 0 outside, 2 within 1e-3 of the outline; after "C", one line per polygon with a
character per polygon: 1 when that polygon contains the other.
"""
import sys
from shapely.geometry import Point, Polygon

polygons, out = [], []
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    if f[0] == "P":
        v = list(map(float, f[1:]))
        polygons.append(Polygon(list(zip(v[0::2], v[1::2]))))
    elif f[0] == "Q":
        p = Point(float(f[1]), float(f[2]))
        row = ""
        for poly in polygons:
            if poly.exterior.distance(p) < 1e-3:
                row += "2"
            else:
                row += "1" if poly.contains(p) else "0"
        out.append(row)
    elif f[0] == "C":
        for a in polygons:
            out.append("".join("1" if (a is not b and a.contains(b)) else "0" for b in polygons))
open(sys.argv[2], "w").write("\n".join(out) + "\n")
