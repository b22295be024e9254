"""Helpers shared by the outside-tool check scripts of BE outlines (tests/*/check_*.py):
BE glyph files made from a font, point lines of the probes, contours, flattened cubics,
fontTools pens and small polygon measures.

A point is (kind, x, y): kind 12 starts a contour, 13 is a corner anchor, 14 a control
point (two of them between two anchors), 15 a smooth anchor. The closing point of a
contour repeats its start.

A script imports it by the path relative to itself:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import be_probe_io  # noqa: E402
"""
import os
import subprocess

SUPPORT = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"


def make_be_glyph_file(font, path):
    """Writes the BE glyph file of a font (make_be_glyphs.py) to path."""
    subprocess.run([PYTHON, os.path.join(SUPPORT, "make_be_glyphs.py"), font, path], check=True)


def read_contour_results(out):
    """The contouring probe's output: a dict a glyph (name, status and its "in" and "out"
    points as (kind, x, y)) from its "glyph NAME STATUS" lines and the point lines after."""
    glyphs, cur = [], None
    for line in out.splitlines():
        parts = line.split()
        if parts[0] == "glyph":
            cur = {"name": parts[1], "status": int(parts[2]), "in": [], "out": []}
            glyphs.append(cur)
        else:
            cur[parts[0]].append((int(parts[1]), float(parts[2]), float(parts[3])))
    return glyphs


def read_points(lines, count):
    """The next count point lines "<kind> <x> <y>" of an iterator of lines."""
    pts = []
    for _ in range(count):
        v = next(lines).split()
        pts.append((int(v[0]), float(v[1]), float(v[2])))
    return pts


def read_be(path):
    """The points of every glyph of a BE glyph file, by glyph index."""
    glyphs = {}
    with open(path) as f:
        lines = iter(f.read().splitlines())
        for line in lines:
            if not line.startswith("glyph "):
                continue
            parts = line.split()
            glyphs[int(parts[1])] = read_points(lines, int(parts[4]))
    return glyphs


def contours_of(points):
    """The points split into contours, each from its start point."""
    out, cur = [], []
    for p in points:
        if p[0] == 12 and cur:
            out.append(cur)
            cur = []
        cur.append(p)
    if cur:
        out.append(cur)
    return out


def cubic_point(p0, c1, c2, p3, t):
    """Point at t of the cubic Bezier section p0 c1 c2 p3."""
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p3[1])


def flatten(contour, steps):
    """A BE contour as a ring of (x, y), each Bezier section in steps straight pieces."""
    ring = [tuple(contour[0][1:])]
    i = 1
    while i < len(contour):
        if contour[i][0] == 14 and i + 2 < len(contour):
            p0 = ring[-1]
            c1, c2, p3 = contour[i][1:], contour[i + 1][1:], contour[i + 2][1:]
            for s in range(1, steps + 1):
                ring.append(cubic_point(p0, c1, c2, p3, s / steps))
            i += 3
        else:
            ring.append(tuple(contour[i][1:]))
            i += 1
    return ring


def draw(points, pen):
    """A BE contour drawn on a fontTools pen."""
    pen.moveTo(points[0][1:])
    i = 1
    while i < len(points):
        if points[i][0] == 14 and i + 2 < len(points) and points[i + 1][0] == 14:
            pen.curveTo(points[i][1:], points[i + 1][1:], points[i + 2][1:])
            i += 3
        else:
            pen.lineTo(points[i][1:])
            i += 1
    pen.closePath()


def signed_area(poly):
    """Signed area of a closed ring of (x, y) (the last point on the first); positive
    counter-clockwise with y up."""
    return sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1]
               for i in range(1, len(poly))) / 2


def inside(poly, px, py):
    """Whether (px, py) lies inside a closed ring of (x, y) (even-odd)."""
    result = False
    for i in range(1, len(poly)):
        (ax, ay), (bx, by) = poly[i - 1], poly[i]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            result = not result
    return result
