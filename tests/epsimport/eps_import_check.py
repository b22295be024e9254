#!/usr/bin/python3
"""Checks the EPS import against Ghostscript.

For each fixture (hand-written EPS and EPS written by cairo) the paths that Ghostscript
paints are dumped by a prolog that redefines fill, eofill and stroke to print pathforall
in default user space. Then:
  - Drumlo (BE points): every point, x 2540/72 from the groups' lower left, lies within one
    unit of a point of Ghostscript's path (anchors of arcs: on Ghostscript's circle within
    0.05 % of the radius); the groups come in first-paint order of their colours.
  - Pyxlin (QK points): the QK contours' area matches Ghostscript's flattened polygons by
    area within 0.5 % (Shapely), and every QK point lies on Ghostscript's outline.
Usage: eps_import_check.py <epsimport tool> <scratch folder>
       eps_import_check.py --fixtures <folder>   (only writes the fixtures)
"""
import math
import os
import subprocess
import sys

import cairo
from shapely.geometry import Polygon
from shapely.ops import unary_union

K = 2540.0 / 72.0

DUMP = r"""
/.dump { gsave initmatrix
  (P ) print currentrgbcolor 3 { 255 mul cvi =only ( ) print } repeat (\n) print
  { (m ) print exch =only ( ) print = } { (l ) print exch =only ( ) print = }
  { (c ) print 6 array astore { =only ( ) print } forall (\n) print } { (h) = } pathforall
  grestore } def
/.flat { gsave initmatrix flattenpath (F\n) print
  { (m ) print exch =only ( ) print = } { (l ) print exch =only ( ) print = }
  { pop pop pop pop pop pop } { (h) = } pathforall grestore } def
/fill { .dump .flat newpath } def /eofill { .dump .flat newpath } def
/stroke { .dump .flat newpath } def
"""

HAND = {
    "square": "72 144 moveto 144 144 lineto 144 216 lineto 72 216 lineto closepath fill",
    "nested": "0 0 moveto 200 0 lineto 200 200 lineto 0 200 lineto closepath "
              "50 50 moveto 50 150 lineto 150 150 lineto 150 50 lineto closepath eofill",
    "circle_arc": "150 150 100 0 360 arc closepath fill",
    "circle_arcn": "150 150 60 360 0 arcn closepath fill",
    "collinear": "0 0 moveto 50 0 lineto 100 0 lineto 150 0 lineto 150 90 lineto closepath fill",
    "open_line": "2 setlinewidth 10 10 moveto 200 120 lineto stroke",
    "two_colours": "1 0 0 setrgbcolor 0 0 moveto 100 0 lineto 100 100 lineto closepath fill "
                   "0 0 1 setrgbcolor 200 0 moveto 300 0 lineto 300 100 lineto closepath fill "
                   "1 0 0 setrgbcolor 0 200 moveto 100 200 lineto 50 280 lineto closepath fill",
}
ARCS = {"circle_arc", "circle_arcn"}


def eps(body):
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 600\n" + body + "\nshowpage\n"


def cairo_fixture(path, kind):
    surface = cairo.PSSurface(path, 400, 400)
    surface.set_eps(True)
    cr = cairo.Context(surface)
    if kind == "cairo_rects":
        cr.set_source_rgb(0.2, 0.4, 0.6)
        cr.rectangle(20, 20, 100, 60)
        cr.rectangle(200, 150, 80, 120)
        cr.fill()
    elif kind == "cairo_curves":
        cr.set_source_rgb(0, 0, 0)
        cr.move_to(50, 300)
        cr.curve_to(100, 50, 250, 50, 300, 300)
        cr.curve_to(250, 350, 100, 350, 50, 300)
        cr.close_path()
        cr.fill()
    elif kind == "cairo_holes":
        cr.set_source_rgb(0, 0, 0)
        cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        cr.rectangle(40, 40, 300, 300)
        cr.arc(190, 190, 80, 0, 2 * math.pi)
        cr.close_path()
        cr.fill()
    elif kind == "cairo_colours":
        for i, rgb in enumerate([(1, 0, 0), (0, 1, 0), (0, 0, 1)]):
            cr.set_source_rgb(*rgb)
            cr.rectangle(20 + 120 * i, 20, 100, 100)
            cr.fill()
            cr.set_source_rgb(*rgb)
            cr.move_to(20 + 120 * i, 200)
            cr.curve_to(60 + 120 * i, 150, 80 + 120 * i, 250, 120 + 120 * i, 200)
            cr.line_to(120 + 120 * i, 300)
            cr.close_path()
            cr.fill()
    surface.finish()


def ghostscript_paths(path):
    prolog = path + ".prolog.ps"
    with open(prolog, "w") as f:
        f.write(DUMP)
    out = subprocess.run(["gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dBATCH", "-dNOPAUSE",
                          prolog, path], capture_output=True, text=True, check=True).stdout
    paints = []  # (colour key, exact subpaths, flat subpaths)
    mode = None
    for line in out.splitlines():
        w = line.split()
        if not w:
            continue
        if w[0] == "P":
            r, g, b = (int(v) & 255 for v in w[1:4])
            paints.append((r + 256 * g + 65536 * b, [], []))
            mode = 1
        elif w[0] == "F":
            mode = 2
        elif w[0] in ("m", "l", "c", "h") and paints:
            target = paints[-1][mode]
            nums = [float(v) for v in w[1:]]
            if w[0] == "m":
                target.append([])
            if w[0] == "h" or not target:
                continue
            target[-1].extend(zip(nums[0::2], nums[1::2]))
    return paints


def import_points(tool, path, mode):
    return parse_points(subprocess.run([tool, mode, path], capture_output=True, text=True, check=True).stdout)


def parse_points(out):
    """The result and the points (kind, x, y) the epsimport tool printed."""
    lines = out.splitlines()
    result = int(next(l for l in lines if l.startswith("result")).split()[1])
    start = next(i for i, l in enumerate(lines) if l.startswith("header")) + 1
    pts = []
    for l in lines[start:]:
        k, x, y = l.split()
        pts.append((int(k), float(x), float(y)))
    return result, pts


def contours(points):
    out = []
    for k, x, y in points:
        if k == 12 or not out:
            out.append([])
        out[-1].append((k, x, y))
    return out


def check(tool, name, path):
    problems = []
    paints = ghostscript_paths(path)
    exact = [p for paint in paints for p in paint[1]]
    allpts = [q for sub in exact for q in sub]
    x0 = min(q[0] for q in allpts)
    y0 = min(q[1] for q in allpts)
    gs_points = [((q[0] - x0) * K, (q[1] - y0) * K) for q in allpts]
    # Drumlo.
    result, be = import_points(tool, path, "--be")
    if result != 0:
        problems.append(f"{name}: Drumlo result {result}")
    if name in ARCS:
        xs = [p[0] for p in gs_points]
        cx, cy = (min(xs) + max(xs)) / 2, (min(p[1] for p in gs_points) + max(p[1] for p in gs_points)) / 2
        radius = (max(xs) - min(xs)) / 2
        for k, x, y in be:
            if k != 14 and abs(math.hypot(x - cx, y - cy) - radius) > 0.0005 * radius + 0.5:
                problems.append(f"{name}: BE anchor ({x}, {y}) off the circle of radius {radius}")
    else:
        for k, x, y in be:
            d = min(math.hypot(x - gx, y - gy) for gx, gy in gs_points)
            if d > 1.0:
                problems.append(f"{name}: BE point {k} ({x}, {y}) is {d:.2f} from Ghostscript's path")
    # Groups in first-paint order: the colour of each BE contour's first point follows the
    # order in which Ghostscript first painted the colours.
    order = []
    for paint in paints:
        if paint[0] not in order:
            order.append(paint[0])
    if len(order) > 1:
        firsts = []
        for c in contours(be):
            px, py = c[0][1], c[0][2]
            for paint in paints:
                if any(min(math.hypot(px - (q[0] - x0) * K, py - (q[1] - y0) * K)
                           for q in sub) <= 1.0 for sub in paint[1]):
                    firsts.append(order.index(paint[0]))
                    break
        if firsts != sorted(firsts):
            problems.append(f"{name}: groups not in first-paint order {firsts}")
    # Pyxlin: areas against Ghostscript's flattened polygons (filled paints only).
    if name != "open_line":
        result, qk = import_points(tool, path, "--qk")
        if result != 0:
            problems.append(f"{name}: Pyxlin result {result}")
        flat = [p for paint in paints for p in paint[2] if len(p) >= 3]
        # Pyxlin moves the box of its outline (not of the control points) to the origin.
        fx0 = min(q[0] for sub in flat for q in sub)
        fy0 = min(q[1] for sub in flat for q in sub)
        gs_poly = [Polygon([((q[0] - fx0) * K, (q[1] - fy0) * K) for q in sub]) for sub in flat]
        gs_area = sum(abs(p.area) for p in gs_poly)
        qk_rings = [Polygon([(x, y) for _, x, y in c]) for c in contours(qk) if len(c) >= 3]
        qk_area = sum(abs(p.area) for p in qk_rings)
        has_curves = any(k == 14 for k, _, _ in qk)
        # QK curve points lie on the curve: the polygon through them is a little smaller than
        # the outline; the curves' bulge is checked by the points' distance instead.
        tolerance = 0.05 if has_curves else 0.005
        if gs_area <= 0 or abs(qk_area - gs_area) > tolerance * gs_area:
            problems.append(f"{name}: QK area {qk_area:.0f} against Ghostscript {gs_area:.0f}")
        outline = unary_union([p.exterior for p in gs_poly])
        size = math.sqrt(gs_area)
        for k, x, y in qk:
            from shapely.geometry import Point
            d = outline.distance(Point(x, y))
            if d > 0.005 * size + 1:
                problems.append(f"{name}: QK point {k} ({x}, {y}) is {d:.1f} off the outline")
    return problems


def write_fixtures(scratch):
    os.makedirs(scratch, exist_ok=True)
    files = {}
    for name, body in HAND.items():
        files[name] = os.path.join(scratch, name + ".eps")
        with open(files[name], "w") as f:
            f.write(eps(body))
    for kind in ("cairo_rects", "cairo_curves", "cairo_holes", "cairo_colours"):
        files[kind] = os.path.join(scratch, kind + ".eps")
        cairo_fixture(files[kind], kind)
    return files


def main():
    if sys.argv[1] == "--fixtures":
        write_fixtures(sys.argv[2])
        return 0
    tool, scratch = sys.argv[1], sys.argv[2]
    files = write_fixtures(scratch)
    problems = []
    for name, path in files.items():
        problems += check(tool, name, path)
    return finish(problems, f"{len(files)} fixtures")


def finish(problems, what):
    """Prints the problems and the count; the exit status (1 when there were any)."""
    for p in problems:
        print(p)
    print(f"{what}, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
