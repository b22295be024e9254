"""Areas of BE outlines against Shapely: a contoured outline against the mitred buffer
of the original, a hidden-line union against the union of the original contours.

    check_function_areas.py buffer ORIGINAL RESULT DISTANCE
    check_function_areas.py union ORIGINAL RESULT

ORIGINAL and RESULT hold a line "kind x y" a point (12 start, 13 and 15 anchors, 14
control points; the closing point repeats the start). Outlines are flattened (32 pieces a
cubic) and filled even-odd. Prints "reference result" areas.
"""
import os
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

STEPS = 32


def contours(path):
    pts = []
    with open(path) as f:
        for line in f:
            k, x, y = line.split()
            pts.append((int(k), float(x), float(y)))
    out, cur = [], []
    for p in pts:
        if p[0] == 12 and cur:
            out.append(cur)
            cur = []
        cur.append(p)
    if cur:
        out.append(cur)
    return out


def flatten(pts):
    ring = [pts[0][1:]]
    i = 1
    while i < len(pts):
        if pts[i][0] == 14 and i + 2 < len(pts) and pts[i + 1][0] == 14:
            p0, p1, p2, p3 = ring[-1], pts[i][1:], pts[i + 1][1:], pts[i + 2][1:]
            for s in range(1, STEPS + 1):
                t = s / STEPS
                u = 1 - t
                ring.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                                  for a, b, c, d in zip(p0, p1, p2, p3)))
            i += 3
        else:
            ring.append(pts[i][1:])
            i += 1
    return Polygon(ring).buffer(0)


def even_odd(path):
    shape = None
    for c in contours(path):
        p = flatten(c)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def main():
    mode, original, result = sys.argv[1], sys.argv[2], sys.argv[3]
    if mode == "buffer":
        ref = even_odd(original).buffer(float(sys.argv[4]), join_style=2, mitre_limit=10.0)
    else:
        ref = unary_union([flatten(c) for c in contours(original)])
    print(f"{ref.area:.1f} {even_odd(result).area:.1f}")


if __name__ == "__main__":
    main()
