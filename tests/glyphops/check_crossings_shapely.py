"""Crossings found by the QK intersecting / self-overlap checks against Shapely.

Input (argv[1]): lines "poly x0 y0 x1 y1 ..." (closed rings of straight segments, one
glyph per "glyph" line) and "cross kind x y" with kind "i" (two contours) or "s" (one
contour crossing itself). Every crossing reported must lie on Shapely's intersection of
the rings, and every crossing point of Shapely must have been reported (within 0.5).
"""
import sys

from shapely.geometry import LineString, Point


def segments(ring):
    return [LineString([ring[i], ring[i + 1]]) for i in range(len(ring) - 1)]


def points_of(geom):
    if geom.is_empty:
        return []
    if geom.geom_type == "Point":
        return [(geom.x, geom.y)]
    if geom.geom_type in ("MultiPoint", "GeometryCollection", "MultiLineString"):
        out = []
        for g in geom.geoms:
            out.extend(points_of(g))
        return out
    if geom.geom_type == "LineString":
        return [geom.coords[0], geom.coords[-1]]
    return []


def check(glyph, polys, crosses):
    errors = []
    expect_i, expect_s = [], []
    for a in range(len(polys)):
        for b in range(a + 1, len(polys)):
            for sa in segments(polys[a]):
                for sb in segments(polys[b]):
                    expect_i.extend(points_of(sa.intersection(sb)))
        segs = segments(polys[a])
        n = len(segs)
        for i in range(n):
            for k in range(i + 2, n):
                if i == 0 and k == n - 1:
                    continue
                expect_s.extend(points_of(segs[i].intersection(segs[k])))
    for kind, expect in (("i", expect_i), ("s", expect_s)):
        got = [(x, y) for (k, x, y) in crosses if k == kind]
        for (x, y) in got:
            if not any(Point(x, y).distance(Point(p)) <= 0.5 for p in expect):
                errors.append(f"{glyph}: {kind} crossing {x},{y} not found by Shapely")
        for p in expect:
            if not any(Point(p).distance(Point(q)) <= 0.5 for q in got):
                errors.append(f"{glyph}: Shapely crossing {p} ({kind}) not reported")
    return errors


def main():
    glyphs = []
    for line in open(sys.argv[1]):
        f = line.split()
        if not f:
            continue
        if f[0] == "glyph":
            glyphs.append((f[1], [], []))
        elif f[0] == "poly":
            v = list(map(float, f[1:]))
            glyphs[-1][1].append(list(zip(v[0::2], v[1::2])))
        elif f[0] == "cross":
            glyphs[-1][2].append((f[1], float(f[2]), float(f[3])))
    errors = []
    for name, polys, crosses in glyphs:
        errors.extend(check(name, polys, crosses))
    for e in errors:
        print(e)
    print(f"{len(glyphs)} glyphs compared, {len(errors)} differences")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
