#!/usr/bin/python3
"""Compares the paths our interpreter painted with Ghostscript's paths of the same EPS.

For each name, <folder>/<name>.eps is run by Ghostscript with a prolog that redefines fill,
eofill and stroke to print the flattened path in default user space (on a 7200 dpi device,
as Ghostscript's flatness does not go below 0.2 device pixels), and
<folder>/<name>.paints holds what our paint hook was given (flattened by the test). Then:
  - the count of paints is the same;
  - per colour, the filled area (each paint by its rule, even-odd for both kinds, since
    the corpus paints no overlapping subpaths) matches by Shapely IoU >= 0.999;
  - per colour, the stroked paths match as lines: Hausdorff distance below 0.1 point.
Usage: check_real_eps.py <folder> <name>...
"""
import subprocess
import sys

from shapely.geometry import LineString, MultiLineString, Polygon
from shapely.ops import unary_union

PROLOG = r"""
/.flat { gsave initmatrix 0.2 setflat flattenpath
  (P ) print print ( ) print currentrgbcolor
  3 -1 roll 255 mul cvi 255 and 3 -1 roll 255 mul cvi 255 and 256 mul add
  exch 255 mul cvi 255 and 65536 mul add =
  { (m ) print exch =only ( ) print = } { (l ) print exch =only ( ) print = }
  { pop pop pop pop pop pop } { (h) = } pathforall grestore } def
/fill { (fill) .flat newpath } def /eofill { (eofill) .flat newpath } def
/stroke { (stroke) .flat newpath } def
"""


def ghostscript(eps):
    prolog = eps + ".prolog.ps"
    with open(prolog, "w") as f:
        f.write(PROLOG)
    out = subprocess.run(["gs", "-q", "-sDEVICE=nullpage", "-r7200", "-dNOSAFER", "-dBATCH", "-dNOPAUSE",
                          prolog, eps], capture_output=True, text=True, check=True).stdout
    paints = []
    for line in out.splitlines():
        w = line.split()
        if not w:
            continue
        if w[0] == "P":
            paints.append((w[1], int(w[2]), []))
        elif w[0] == "m" and paints:
            paints[-1][2].append([False, [(float(w[1]), float(w[2]))]])
        elif w[0] == "l" and paints and paints[-1][2]:
            paints[-1][2][-1][1].append((float(w[1]), float(w[2])))
        elif w[0] == "h" and paints and paints[-1][2]:
            paints[-1][2][-1][0] = True
    return paints


def ours(path):
    paints = []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "P":
                paints.append((w[1], int(w[2]), []))
            elif w[0] == "S":
                paints[-1][2].append([w[1] == "1", []])
            else:
                paints[-1][2][-1][1].append((float(w[0]), float(w[1])))
    return paints


def region(subpaths):
    area = Polygon()
    for _, pts in subpaths:
        if len(pts) < 3:
            continue
        ring = Polygon(pts).buffer(0)
        area = area.symmetric_difference(ring)
    return area


def lines(subpaths):
    out = []
    for closed, pts in subpaths:
        if closed and pts[0] != pts[-1]:
            pts = pts + [pts[0]]
        if len(pts) >= 2:
            out.append(LineString(pts))
    return MultiLineString(out) if out else None


def by_colour(paints, kinds, make):
    groups = {}
    for kind, key, subpaths in paints:
        if kind in kinds:
            groups.setdefault(key, []).append(make(subpaths))
    return groups


def check(folder, name):
    problems = []
    worst_iou, worst_distance = 1.0, 0.0
    base = folder + "/" + name
    gs = ghostscript(base + ".eps")
    we = ours(base + ".paints")
    if len(gs) != len(we):
        problems.append("%d paints, Ghostscript %d" % (len(we), len(gs)))
    if [p[0] for p in gs] != [p[0] for p in we]:
        problems.append("paint kinds differ: %s / %s" % ([p[0] for p in we], [p[0] for p in gs]))
    fill_gs = by_colour(gs, ("fill", "eofill"), region)
    fill_we = by_colour(we, ("fill", "eofill"), region)
    if sorted(fill_gs) != sorted(fill_we):
        problems.append("fill colours %s, Ghostscript %s" % (sorted(fill_we), sorted(fill_gs)))
    for key in set(fill_gs) & set(fill_we):
        a, b = unary_union(fill_we[key]), unary_union(fill_gs[key])
        union = a.union(b).area
        iou = a.intersection(b).area / union if union > 0 else 1.0
        worst_iou = min(worst_iou, iou)
        if iou < 0.999:
            problems.append("colour %06x: filled area IoU %.5f (ours %.2f, gs %.2f)"
                            % (key, iou, a.area, b.area))
    stroke_gs = by_colour(gs, ("stroke",), lines)
    stroke_we = by_colour(we, ("stroke",), lines)
    if sorted(stroke_gs) != sorted(stroke_we):
        problems.append("stroke colours %s, Ghostscript %s" % (sorted(stroke_we), sorted(stroke_gs)))
    for key in set(stroke_gs) & set(stroke_we):
        a = unary_union([g for g in stroke_we[key] if g is not None])
        b = unary_union([g for g in stroke_gs[key] if g is not None])
        d = a.hausdorff_distance(b)
        worst_distance = max(worst_distance, d)
        if d >= 0.1:
            problems.append("colour %06x: stroked paths %.3f apart (Hausdorff)" % (key, d))
    print("%-12s %d paints, %d fill colours (IoU >= %.5f), %d stroke colours (Hausdorff <= %.4f): %s"
          % (name, len(we), len(fill_we), worst_iou, len(stroke_we), worst_distance,
             "; ".join(problems) or "ok"))
    return not problems


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    ok = all([check(folder, n) for n in names])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
