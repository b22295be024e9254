#!/usr/bin/python3
"""Checks the stem pairs of real glyphs against Shapely.

Input (one file): "char NAME", then "poly n x y ..." for every drawn contour and
"pair KIND width x0 y0 px0 py0 x1 y1 px1 py1 nA xA yA ... nB xB yB ..." for every pair
(A's start and its partner, A's end and its partner; then the outline points of section A
and of the other section). Exit status 1 with the reasons when a check fails.
"""
import math
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import nearest_points

BOWLS = {"O", "o", "C", "D"}
SHOULDERS = {"n", "h", "b", "d"}
DIAGONALS = {"V", "W", "v", "w", "x", "A", "N"}
NEAR = 60.0  # how far a section's drawn curve may lie from its points' chords


def parse(path):
    chars = []
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "char":
            chars.append({"name": w[1], "polys": [], "pairs": []})
        elif w[0] == "poly":
            n = int(w[1])
            v = list(map(float, w[2:2 + 2 * n]))
            chars[-1]["polys"].append(list(zip(v[0::2], v[1::2])))
        elif w[0] == "pair":
            kind, width = w[1], float(w[2])
            c = list(map(float, w[3:11]))
            rest = w[11:]
            na = int(rest[0])
            a = list(map(float, rest[1:1 + 2 * na]))
            rest = rest[1 + 2 * na:]
            nb = int(rest[0])
            b = list(map(float, rest[1:1 + 2 * nb]))
            chars[-1]["pairs"].append({"kind": kind, "width": width, "coords": c,
                                       "a": list(zip(a[0::2], a[1::2])), "b": list(zip(b[0::2], b[1::2]))})
    return chars


def ink_of(polys):
    ink = None
    for p in polys:
        if len(p) < 3:
            continue
        g = Polygon(p).buffer(0)
        ink = g if ink is None else ink.symmetric_difference(g)
    return ink


def samples(points, n=11):
    line = LineString(points)
    return [line.interpolate(k / (n - 1), normalized=True) for k in range(n)]


def inside(ink, p, q):
    """The segment p-q, its ends pulled in by two per cent, lies in the ink (2 units slack)."""
    px, py, qx, qy = p.x, p.y, q.x, q.y
    dx, dy = qx - px, qy - py
    seg = LineString([(px + 0.02 * dx, py + 0.02 * dy), (qx - 0.02 * dx, qy - 0.02 * dy)])
    return ink.buffer(2.0).contains(seg)


def main():
    chars = parse(sys.argv[1])
    failures = []
    figures = {"curve": [], "diagonal": []}
    shoulders = [0, 0]  # shoulder glyphs, those with a curve-to-straight pair
    mixed_leaving = 0   # curve-to-straight pairs whose joins leave the ink
    for ch in chars:
        name, ink = ch["name"], ink_of(ch["polys"])
        pairs = ch["pairs"]
        curves = [p for p in pairs if p["kind"] == "curve"]
        mixed = [p for p in pairs if p["kind"] in ("horizontal", "vertical", "slanted")]
        diagonals = [p for p in pairs if p["kind"] == "diagonal"]
        if name in BOWLS and len(curves) < 2:
            failures.append(f"{name}: {len(curves)} curve pairs")
        if name in SHOULDERS:
            shoulders[0] += 1
            shoulders[1] += 1 if mixed else 0
        if name in DIAGONALS and not diagonals:
            failures.append(f"{name}: no diagonal pair")
        for p in curves + mixed:
            if len(p["a"]) < 2 or len(p["b"]) < 2:
                continue
            # Samples of the shorter section against the other's curve, as the module measures.
            a_pts, b_pts = p["a"], p["b"]
            if LineString(b_pts).length < LineString(a_pts).length:
                a_pts, b_pts = b_pts, a_pts
            # The drawn curves of both sections: the glyph's boundary near their points
            # (the points' chords cut inside the curve).
            boundary = ink.boundary
            other = boundary.intersection(LineString(b_pts).buffer(NEAR))
            if other.is_empty:
                other = LineString(b_pts)
            dists, joins_ok = [], True
            for s in samples(a_pts):
                s = nearest_points(boundary, s)[0]
                q = nearest_points(s, other)[1]
                dists.append(s.distance(other))
                if not inside(ink, s, q):
                    joins_ok = False
            if not joins_ok and p["kind"] == "curve":
                failures.append(f"{name}: a curve pair's joining segments leave the ink"
                                f" (A {p['a'][0]} .. {p['a'][-1]}, B {p['b'][0]} .. {p['b'][-1]})")
            elif not joins_ok:
                mixed_leaving += 1
            if p["kind"] == "curve" and name in BOWLS:
                shapely_width = sum(dists) / len(dists)
                dev = abs(p["width"] - shapely_width)
                figures["curve"].append(dev / shapely_width)
                # The module takes the nearest of eleven samples of the longer section, so
                # it may lie up to half a sample step off the perpendicular: that much more.
                step = LineString(b_pts).length / 10
                sampling = math.hypot(shapely_width, step / 2) - shapely_width
                if dev > max(0.02 * shapely_width, 2.0) + sampling:
                    failures.append(f"{name}: curve width {p['width']} against Shapely's {shapely_width:.1f}")
        for p in diagonals:
            x0, y0, px0, py0, x1, y1, px1, py1 = p["coords"]
            # The module's width: the second side's distance from the first side's middle.
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            ux, uy = x1 - x0, y1 - y0
            length = math.hypot(ux, uy)
            ux, uy = ux / length, uy / length
            vx, vy = px1 - px0, py1 - py0
            vl = math.hypot(vx, vy)
            vx, vy = vx / vl, vy / vl
            # The perpendicular of the first side at its middle, towards the second side.
            nx, ny = -uy, ux
            if (px0 - mx) * nx + (py0 - my) * ny < 0:
                nx, ny = -nx, -ny
            module = abs((mx - px0) * vy - (my - py0) * vx) / abs(nx * vy - ny * vx)
            ray = LineString([(mx - nx, my - ny), (mx + nx * 4 * module, my + ny * 4 * module)])
            cut = ink.buffer(0.5).intersection(ray)
            pieces = [g for g in getattr(cut, "geoms", [cut]) if g.distance(Point(mx, my)) < 2]
            if not pieces:
                failures.append(f"{name}: a diagonal pair's perpendicular misses the ink")
                continue
            shapely_width = pieces[0].length - 1.0
            dev = abs(module - shapely_width)
            figures["diagonal"].append(dev / shapely_width)
            if dev > 0.02 * shapely_width:
                failures.append(f"{name}: diagonal width {module:.1f} against Shapely's {shapely_width:.1f}")
            for k in range(1, 10):
                t = k / 10
                a = Point(x0 + t * (x1 - x0), y0 + t * (y1 - y0))
                b = Point(px0 + t * (px1 - px0), py0 + t * (py1 - py0))
                if not inside(ink, a, b):
                    failures.append(f"{name}: a diagonal pair's joining line leaves the ink")
                    break
    for kind, devs in figures.items():
        if devs:
            print(f"{kind} pairs: {len(devs)}, largest deviation {100 * max(devs):.2f} %,"
                  f" mean {100 * sum(devs) / len(devs):.2f} %")
    print(f"curve-to-straight pairs in {shoulders[1]} of {shoulders[0]} shoulder glyphs;"
          f" {mixed_leaving} curve-to-straight pairs with joins leaving the ink")
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
