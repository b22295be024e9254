"""Validity and signed areas of every contour of a BE glyph, as Shapely sees them.

    check_contours_valid.py POINTS

POINTS holds a line "kind x y" a point; a kind 12 starts a contour, two 14 between
anchors make a cubic. Prints a line "valid signed-area" a contour.
"""
import sys

from shapely.geometry import Polygon

sys.path.insert(0, __import__("os").path.dirname(__file__))
from check_contour_area import flatten  # noqa: E402

STEPS = 32


def rings(pts):
    out, start = [], 0
    for i in range(1, len(pts) + 1):
        if i == len(pts) or pts[i][0] == 12:
            out.append(flatten(pts[start:i], STEPS))
            start = i
    return out


def signed(ring):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:] + ring[:1])) / 2


def main():
    with open(sys.argv[1]) as f:
        pts = [(int(k), float(x), float(y)) for k, x, y in (line.split() for line in f if line.strip())]
    for ring in rings(pts):
        valid = len(ring) >= 4 and Polygon(ring).is_valid and Polygon(ring).area > 0
        print(1 if valid else 0, signed(ring))


if __name__ == "__main__":
    main()
