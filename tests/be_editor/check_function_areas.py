"""Areas of BE outlines against Shapely: a contoured outline against the mitred (or
bevelled) buffer of the original, a hidden-line union against the union of the original contours.

    check_function_areas.py buffer ORIGINAL RESULT DISTANCE [mitre|bevel]
    check_function_areas.py union ORIGINAL RESULT [PER]

ORIGINAL and RESULT hold a line "kind x y" a point (12 start, 13 and 15 anchors, 14
control points; the closing point repeats the start). Outlines are flattened (32 pieces a
cubic) and filled even-odd. For the union, ORIGINAL holds outlines of PER contours each
(default 1: an outline and its counters are consecutive), each filled even-odd before the
union. Prints "reference result" areas.
"""
import os
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

STEPS = 32


def contours(path):
    with open(path) as f:
        pts = [(int(k), float(x), float(y)) for k, x, y in (line.split() for line in f)]
    return be_probe_io.contours_of(pts)


def flatten(contour):
    return Polygon(be_probe_io.flatten(contour, STEPS)).buffer(0)


def even_odd_of(cs):
    shape = None
    for c in cs:
        p = flatten(c)
        shape = p if shape is None else shape.symmetric_difference(p)
    return shape


def even_odd(path):
    return even_odd_of(contours(path))


def main():
    mode, original, result = sys.argv[1], sys.argv[2], sys.argv[3]
    if mode == "buffer":
        join = sys.argv[5] if len(sys.argv) > 5 else "mitre"
        if join == "bevel":
            ref = even_odd(original).buffer(float(sys.argv[4]), join_style=3)
        else:
            ref = even_odd(original).buffer(float(sys.argv[4]), join_style=2, mitre_limit=10.0)
    else:
        per = int(sys.argv[4]) if len(sys.argv) > 4 else 1
        cs = contours(original)
        ref = unary_union([even_odd_of(cs[i:i + per]) for i in range(0, len(cs), per)])
    print(f"{ref.area:.1f} {even_odd(result).area:.1f}")


if __name__ == "__main__":
    main()
