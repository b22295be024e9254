"""Validity and signed areas of every contour of a BE glyph, as Shapely sees them.

    check_contours_valid.py POINTS

POINTS holds a line "kind x y" a point; a kind 12 starts a contour, two 14 between
anchors make a cubic. Prints a line "valid signed-area" a contour.
"""
import sys

from shapely.geometry import Polygon

STEPS = 32


def rings(pts):
    out, ring = [], None
    i = 0
    while i < len(pts):
        k, x, y = pts[i]
        if k == 12 or ring is None:
            ring = [(x, y)]
            out.append(ring)
            i += 1
            continue
        if k == 14 and i + 2 < len(pts) and pts[i + 1][0] == 14:
            p0, p1, p2, p3 = ring[-1], pts[i][1:], pts[i + 1][1:], pts[i + 2][1:]
            for s in range(1, STEPS + 1):
                t = s / STEPS
                u = 1 - t
                ring.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                                  for a, b, c, d in zip(p0, p1, p2, p3)))
            i += 3
            continue
        ring.append((x, y))
        i += 1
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
