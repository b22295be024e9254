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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

STEPS = 32


def contours(path):
    with open(path) as f:
        pts = [(int(k), float(x), float(y)) for k, x, y in (line.split() for line in f)]
    return be_probe_io.contours_of(pts)


def flatten(contour):
    return Polygon(be_probe_io.flatten(contour, STEPS)).buffer(0)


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
