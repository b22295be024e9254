"""Area of one closed BE contour, flattened, as Shapely measures it.

    check_contour_area.py POINTS

POINTS holds a line "kind x y" a point: kinds 12 and 15 (and 13) are points on the
contour, 14 control points (two between anchors make a cubic). Prints the area.
"""
import sys

from shapely.geometry import Polygon

STEPS = 64


def flatten(pts, steps):
    """The ring of one contour's points, each cubic in the given number of steps."""
    ring = [pts[0][1:]]
    i = 1
    while i < len(pts):
        if pts[i][0] == 14 and i + 2 < len(pts) and pts[i + 1][0] == 14:
            p0, p1, p2, p3 = ring[-1], pts[i][1:], pts[i + 1][1:], pts[i + 2][1:]
            for s in range(1, steps + 1):
                t = s / steps
                u = 1 - t
                ring.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                                  for a, b, c, d in zip(p0, p1, p2, p3)))
            i += 3
        else:
            ring.append(pts[i][1:])
            i += 1
    return ring


def main():
    pts = []
    with open(sys.argv[1]) as f:
        for line in f:
            k, x, y = line.split()
            pts.append((int(k), float(x), float(y)))
    ring = flatten(pts, STEPS)
    print(f"{Polygon(ring).area:.6f}")


if __name__ == "__main__":
    main()
