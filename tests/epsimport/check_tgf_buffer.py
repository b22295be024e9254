#!/usr/bin/env python3
"""Offsets and strokes of the contour kit against Shapely's buffer.

Input blocks: "S O d" (an offset by d of the region of the A rings, even-odd) or
"S K w cap join limit" (the stroke of the A line string, PostScript cap and join numbers),
then "A x0 y0 x1 y1 ..." lines (the input) and "B ..." lines (the kit's result rings).
Output: one line per block: "ours shapely hausdorff" (areas, and the Hausdorff distance of
the two outlines).
"""
import sys
from functools import reduce

from shapely.geometry import LineString, Polygon

# Shapely 1.8 numbers: caps 1 round, 2 flat, 3 square; joins 1 round, 2 mitre, 3 bevel.
CAPS = {0: 2, 1: 1, 2: 3}
JOINS = {0: 2, 1: 1, 2: 3}


def region(rings):
    polys = [Polygon(r).buffer(0) for r in rings if len(r) >= 3]
    return reduce(lambda a, b: a.symmetric_difference(b), polys) if polys else Polygon()


def coords(fields):
    v = list(map(float, fields))
    return list(zip(v[0::2], v[1::2]))


blocks = []
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    if f[0] == "S":
        blocks.append({"op": f[1:], "A": [], "B": []})
    else:
        blocks[-1][f[0]].append(coords(f[1:]))

out = []
for b in blocks:
    op = b["op"]
    ours = region(b["B"])
    if op[0] == "O":
        want = region(b["A"]).buffer(float(op[1]), join_style=2, mitre_limit=1e6,
                                     resolution=64)
    else:
        w, cap, join, limit = float(op[1]), int(op[2]), int(op[3]), float(op[4])
        want = LineString(b["A"][0]).buffer(w, cap_style=CAPS[cap], join_style=JOINS[join],
                                            mitre_limit=limit, resolution=64)
    h = want.boundary.hausdorff_distance(ours.boundary) if not want.is_empty and not ours.is_empty else 0.0
    out.append(f"{ours.area!r} {want.area!r} {h!r}")
open(sys.argv[2], "w").write("\n".join(out) + "\n")
