#!/usr/bin/python3
"""Checks the T- and I-disconnecters against Shapely: with overlap 0 the pieces they make
cover exactly the glyph's region, and two pieces of a cut do not overlap.

Usage: check_disconnect_shapely.py <probe executable>

- T-disconnecter: random convex polygons cut between two non-neighbouring corners (two
  pieces), and two separate convex polygons joined through a corner of each (one contour).
- I-disconnecter: random star-shaped polygons cut by random lines (mode 2; only cuts that
  the routine accepts are compared), squares with a square hole joined by a line from
  outside into the hole, and rectilinear shapes cut on whole coordinates (exact).

The region of a set of contours is the exclusive-or of their polygons (holes nested in
outer contours); a contour that runs out and back along a zero-width cut is made valid
first. The glyph rounds new points to whole units, which may move a cut point by up to
0.71 units off its edge: the comparison allows for that where crossings are not whole."""
import math
import random
import subprocess
import sys

from shapely.geometry import MultiPoint, Polygon
from shapely.geometry.polygon import orient
from shapely.validation import make_valid

random.seed(7)


def glyph_line(contours):
    """Points of closed contours (corners) as probe input: n, then kind x y."""
    pts = []
    for c in contours:
        pts.append((12, c[0][0], c[0][1]))
        for p in c[1:]:
            pts.append((13, p[0], p[1]))
        pts.append((13, c[0][0], c[0][1]))
    return "%d %s" % (len(pts), " ".join("%d %g %g" % p for p in pts))


def parse(line):
    f = line.split()
    status, n = int(f[0]), int(f[1])
    pts = [(int(f[2 + 3 * i]), float(f[3 + 3 * i]), float(f[4 + 3 * i])) for i in range(n)]
    contours = []
    for k, x, y in pts:
        if k == 12:
            contours.append([])
        contours[-1].append((x, y))
    return status, contours


def polygonal(g):
    if g.geom_type in ("Polygon", "MultiPolygon"):
        return g
    parts = [p for p in getattr(g, "geoms", []) if p.geom_type in ("Polygon", "MultiPolygon")]
    out = Polygon()
    for p in parts:
        out = out.union(p)
    return out


def region(contours):
    out = Polygon()
    for c in contours:
        if len(c) < 4:
            continue
        out = out.symmetric_difference(polygonal(make_valid(Polygon(c))))
    return out


def convex(cx, cy, r, n):
    """A convex polygon, counter-clockwise, corners on whole units (their hull, so that no
    corner is reflex after rounding)."""
    pts = [(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)))
           for a in (random.uniform(0, 2 * math.pi) for _ in range(n))]
    hull = orient(MultiPoint(pts).convex_hull, 1.0)
    c = [(int(x), int(y)) for x, y in list(hull.exterior.coords)[:-1]]
    # Corners that barely turn are dropped: the straight-point removal that tidies the
    # pieces takes them (and a sliver piece made of them) for points on a line.
    i = 0
    while len(c) > 3 and i < len(c):
        a, b, d = c[i - 1], c[i], c[(i + 1) % len(c)]
        ux, uy, vx, vy = b[0] - a[0], b[1] - a[1], d[0] - b[0], d[1] - b[1]
        if abs(ux * vy - uy * vx) < 0.05 * math.hypot(ux, uy) * math.hypot(vx, vy):
            c.pop(i)
            i = 0
        else:
            i += 1
    return c


def star(cx, cy, n):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + random.uniform(-0.2, 0.2) / n
        r = random.uniform(150, 400)
        pts.append((round(cx + r * math.cos(a)), round(cy + r * math.sin(a))))
    return pts


def clear_turns(c, i, q):
    """The line from corner i of c to q makes a clear angle with both edges at corner i."""
    p = c[i]
    for o in (c[i - 1], c[(i + 1) % len(c)]):
        ux, uy, vx, vy = o[0] - p[0], o[1] - p[1], q[0] - p[0], q[1] - p[1]
        if abs(ux * vy - uy * vx) < 0.05 * math.hypot(ux, uy) * math.hypot(vx, vy):
            return False
    return True


def max_edge(contours):
    m = 0
    for c in contours:
        for i in range(len(c)):
            a, b = c[i], c[(i + 1) % len(c)]
            m = max(m, math.hypot(b[0] - a[0], b[1] - a[1]))
    return m


failures = []
counts = {"T split": 0, "T join": 0, "I split": 0, "I join": 0, "I exact": 0}


def compare(kind, contours, out, tol, pieces):
    status, res = parse(out)
    if status != 0:
        failures.append("%s: status %d for %s" % (kind, status, contours))
        return
    want, have = region(contours), region(res)
    diff = want.symmetric_difference(have).area
    if diff > tol:
        failures.append("%s: regions differ by %.3f (tol %.3f): %s -> %s" % (kind, diff, tol, contours, res))
        return
    if len(res) != pieces:
        failures.append("%s: %d contours, expected %d" % (kind, len(res), pieces))
        return
    if pieces == 2 and len(contours) == 1:
        a, b = Polygon(res[0]), Polygon(res[1])
        if not (a.is_valid and b.is_valid):
            failures.append("%s: invalid piece %s" % (kind, res))
            return
        if a.intersection(b).area > tol:
            failures.append("%s: pieces overlap by %.3f: %s -> %s" % (kind, a.intersection(b).area, contours, res))
            return
        if min(a.area, b.area) <= 0:
            failures.append("%s: empty piece" % kind)
            return
    counts[kind] += 1


def run(probe, requests):
    p = subprocess.run([probe], input="".join(r[0] + "\n" for r in requests), capture_output=True,
                       text=True, check=True)
    lines = p.stdout.splitlines()
    if len(lines) != len(requests):
        sys.exit("probe answered %d of %d requests" % (len(lines), len(requests)))
    return lines


def main():
    probe = sys.argv[1]
    reqs = []
    # T: convex polygons cut between two corners.
    for _ in range(60):
        c = convex(500, 500, random.uniform(100, 400), random.randint(5, 12))
        n = len(c)
        if n < 4:
            continue  # a triangle has no two corners that are not neighbours
        i = random.randrange(n)
        j = (i + random.randint(2, n - 2)) % n
        reqs.append(("T %d %d 0 %s" % (i + 1, j + 1, glyph_line([c])), "T split", [c], 1e-6, 2))
    # T: two separate convex polygons joined.
    for _ in range(40):
        a = convex(300, 500, random.uniform(50, 200), random.randint(4, 9))
        b = convex(1000, 500, random.uniform(50, 200), random.randint(4, 9))
        i, j = random.randrange(len(a)), random.randrange(len(b))
        # A bridge almost in line with an edge at its ends would lose its end point to the
        # straight-point removal (a sliver of the region): such pairs are not drawn.
        if not (clear_turns(a, i, b[j]) and clear_turns(b, j, a[i])):
            continue
        i, j = i + 1, len(a) + 1 + j + 1
        reqs.append(("T %d %d 0 %s" % (i, j, glyph_line([a, b])), "T join", [a, b], 1e-6, 1))
    # I: star-shaped polygons and random lines through them.
    for _ in range(200):
        c = star(500, 500, random.randint(5, 14))
        a = random.uniform(0, math.pi)
        off = random.uniform(-100, 100)
        dx, dy = math.cos(a), math.sin(a)
        px, py = 500 - dy * off, 500 + dx * off
        x1, y1, x2, y2 = px - 600 * dx, py - 600 * dy, px + 600 * dx, py + 600 * dy
        reqs.append(("I 2 %g %g %g %g 0 %s" % (x1, y1, x2, y2, glyph_line([c])), "I split", [c],
                     max_edge([c]) + 1, 2))
    # I: a square with a hole, joined by a line from outside into the hole.
    for _ in range(30):
        s = random.randint(300, 600)
        h0 = random.randint(50, s // 3)
        h1 = random.randint(2 * s // 3, s - 50)
        outer = [(0, 0), (s, 0), (s, s), (0, s)]
        hole = [(h0, h0), (h0, h1), (h1, h1), (h1, h0)]  # clockwise
        y = random.uniform(h0 + 5, h1 - 5)
        x_end = random.uniform(h0 + 5, h1 - 5)
        reqs.append(("I 2 %g %g %g %g 0 %s" % (-20, y, x_end, y + random.uniform(-3, 3),
                                                glyph_line([outer, hole])),
                     "I join", [outer, hole], max_edge([outer, hole]) + 1, 1))
    # I: rectilinear shapes cut on whole coordinates (crossings on whole units: exact).
    shapes = [
        [(0, 0), (300, 0), (300, 60), (80, 60), (80, 170), (250, 170), (250, 230), (80, 230),
         (80, 340), (300, 340), (300, 400), (0, 400)],  # an E
        [(0, 0), (100, 0), (100, 100), (60, 100), (60, 30), (40, 30), (40, 100), (0, 100)],  # a U
    ]
    for shape in shapes:
        xs = sorted({p[0] for p in shape})
        ys = sorted({p[1] for p in shape})
        for _ in range(40):
            if random.random() < 0.5:
                # End points beyond the shape: two crossings bound a piece of its inside.
                y = random.randint(ys[0] + 1, ys[-1] - 1)
                line = (xs[0] - random.randint(5, 50), y, xs[-1] + random.randint(5, 50), y)
            else:
                x = random.randint(xs[0] + 1, xs[-1] - 1)
                line = (x, ys[-1] + random.randint(5, 50), x, ys[0] - random.randint(5, 50))
            reqs.append(("I 2 %d %d %d %d 0 %s" % (line + (glyph_line([shape]),)), "I exact", [shape],
                         1e-6, 2))
    lines = run(probe, reqs)
    for (req, kind, contours, tol, pieces), out in zip(reqs, lines):
        if kind in ("I split", "I exact"):
            status = int(out.split()[0])
            if status in (8, 9, 10):
                continue  # the line does not cross the outline exactly twice
        compare(kind, contours, out, tol, pieces)
    print("compared:", ", ".join("%s %d" % kv for kv in counts.items()))
    if failures:
        for f in failures[:10]:
            print("FAIL", f)
        sys.exit(1)
    for kind, minimum in (("T split", 50), ("T join", 25), ("I split", 60), ("I join", 25),
                          ("I exact", 20)):
        if counts[kind] < minimum:
            sys.exit("too few %s cases compared: %d" % (kind, counts[kind]))
    print("%d passed, 0 failed" % sum(counts.values()))


main()
