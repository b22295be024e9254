#!/usr/bin/python3
"""Ghostscript's painted areas of the EPS import fixtures, for the direct converter's check.

Writes the fixtures of eps_import_check.py into a folder and prints one line per fixture:
    name path fill_sum fill_union stroke_sum stroke_union apart
fill_*: the region each paint fills (by its own rule, nonzero or even-odd; a stroke paint
fills its path as fill would), summed over the paints and as their union; stroke_*: the same
for strokepath of every paint with the graphics state of the paint. Areas in default user
space; Ghostscript's curves are sampled finely here, not flattened by its flatness. apart is 1
when every two subpaths of the file stay more than 2 units apart (so that their strokes
neither overlap nor touch), else 0.
Usage: direct_import_areas.py <scratch folder>
"""
import os
import subprocess
import warnings
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union
from shapely.strtree import STRtree

warnings.simplefilter("ignore")  # Shapely 1.8 announces its 2.0 changes
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from eps_import_check import write_fixtures  # noqa: E402

PROLOG = r"""
/.path { { (m ) print exch =only ( ) print = } { (l ) print exch =only ( ) print = }
  { (c ) print 6 array astore { =only ( ) print } forall (\n) print } { (h) = } pathforall } def
/.user { matrix defaultmatrix setmatrix } def
/.paint { (P ) print = gsave .user .path grestore
  gsave 0.2 setflat strokepath (S) = .user .path grestore newpath } def
/fill { (N) .paint } def /eofill { (E) .paint } def /stroke { (N) .paint } def
"""


def subpaths(lines, least=3):
    out, cur, pos = [], None, (0.0, 0.0)
    for w in lines:
        v = [float(x) for x in w[1:]]
        if w[0] == "m":
            cur = [(v[0], v[1])]
            out.append(cur)
            pos = (v[0], v[1])
        elif w[0] == "l" and cur is not None:
            cur.append((v[0], v[1]))
            pos = (v[0], v[1])
        elif w[0] == "c" and cur is not None:
            (x0, y0), (x1, y1, x2, y2, x3, y3) = pos, v
            for i in range(1, 65):
                t = i / 64
                a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
                cur.append((a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3))
            pos = (x3, y3)
    return [s for s in out if len(s) >= least]


def region(rings, even_odd):
    """The filled region of the rings by the nonzero or the even-odd rule."""
    polys = [Polygon(r) for r in rings]
    if not polys:
        return Polygon()
    faces = polygonize(unary_union([p.exterior for p in polys]))
    turns = {id(p): (1 if p.exterior.is_ccw else -1) for p in polys}
    tree = STRtree(polys)
    kept = []
    for f in faces:
        pt = f.representative_point()
        winding = 0
        for p in tree.query(pt):
            if p.contains(pt):
                winding += turns[id(p)]
        if (winding % 2 != 0) if even_odd else (winding != 0):
            kept.append(f)
    return unary_union(kept) if kept else Polygon()


def areas(path):
    prolog = path + ".prolog.ps"
    with open(prolog, "w") as f:
        f.write(PROLOG)
    out = subprocess.run(["gs", "-q", "-dNODISPLAY", "-r7200", "-dNOSAFER", "-dBATCH", "-dNOPAUSE", prolog, path],
                         capture_output=True, text=True, check=True).stdout
    paints = []  # [rule, fill lines, stroke lines]
    target = None
    for line in out.splitlines():
        w = line.split()
        if not w:
            continue
        if w[0] == "P":
            paints.append([w[1], [], []])
            target = paints[-1][1]
        elif w[0] == "S" and paints:
            target = paints[-1][2]
        elif w[0] in ("m", "l", "c") and target is not None:
            target.append(w)
    fills = [region(subpaths(p[1]), p[0] == "E") for p in paints]
    strokes = [region(subpaths(p[2]), False) for p in paints]
    lines = [LineString(s) for p in paints for s in subpaths(p[1], 2)]
    apart = all(a.distance(b) > 2 for i, a in enumerate(lines) for b in lines[i + 1:])
    return (sum(r.area for r in fills), unary_union(fills).area if fills else 0.0,
            sum(r.area for r in strokes), unary_union(strokes).area if strokes else 0.0,
            1 if apart else 0)


def main():
    files = write_fixtures(sys.argv[1])
    for name, path in files.items():
        a = areas(path)
        print(name, path, *(f"{v!r}" for v in a))
    return 0


if __name__ == "__main__":
    sys.exit(main())
