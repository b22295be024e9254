#!/usr/bin/python3
"""Checks the character geometry against Shapely over the glyphs of a real font.

  check_geometry_shapely.py PROBE GLYPHS.qkg FONT.ttf

PROBE (qk_geometry_probe) reports, for each QK glyph of GLYPHS.qkg (made from FONT.ttf by
tests/support/make_real_glyphs.py), the sense of rotation and the nesting levels that
fkhqk_ and fkhqkgenau_ give each contour, and which contours point_in_contour_ finds
around a grid of test points. This script compares them with Shapely:
- sense: +1 where the ring of the contour's QK points is counter-clockwise;
- containment: Polygon(QK points of the contour).contains(test point);
- nesting levels of fkhqk_: contours whose QK polygon contains this contour's polygon;
- nesting levels of fkhqkgenau_: the same on the true outline (the TrueType quadratic
  curves, finely flattened with fontTools' outline data).
Glyphs with contours that overlap partially (neither inside nor apart) or that hold the
same contour twice have no clear levels and are left out of the level comparison; they
are counted.
"""
import os
import subprocess
import sys

from fontTools.ttLib import TTFont
from shapely.geometry import LinearRing, Point, Polygon

sys.path.insert(0, __import__("os").path.join(__import__("os").path.dirname(
    __import__("os").path.abspath(__file__)), "..", "support"))
import make_real_glyphs  # noqa: E402


def read_qk(path):
    glyphs = {}
    with open(path) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("glyph "):
            _, index, name, _, _, count = line.split()
            pts = []
            for j in range(int(count)):
                k, x, y = lines[i + 1 + j].split()
                pts.append((int(k), float(x), float(y)))
            glyphs[int(index)] = (name, pts)
            i += int(count) + 1
        i += 1
    return glyphs


def contours_of(pts):
    out = []
    for k, x, y in pts:
        if k == 12:
            out.append([])
        if out:
            out[-1].append((x, y))
    return out


def flatten_true(glyf, name, steps=24):
    """The glyph's TrueType contours as flattened rings, for the contours the QK
    conversion kept."""
    g = glyf[name]
    if g.numberOfContours == 0:
        return []
    coords, ends, flags = g.getCoordinates(glyf)
    rings = []
    begin = 0
    for end in ends:
        segs = make_real_glyphs.nodes_of(coords[begin:end + 1], flags[begin:end + 1])
        begin = end + 1
        if not make_real_glyphs.qk_contour(segs):
            continue
        ring = []
        m = len(segs)
        for i, (p, c) in enumerate(segs):
            q = segs[(i + 1) % m][0]
            ring.append(p)
            if c is not None:
                for s in range(1, steps):
                    t = s / steps
                    ring.append(((1 - t) ** 2 * p[0] + 2 * t * (1 - t) * c[0] + t * t * q[0],
                                 (1 - t) ** 2 * p[1] + 2 * t * (1 - t) * c[1] + t * t * q[1]))
        rings.append(ring)
    return rings


def levels(polys):
    """Nesting levels by polygon containment; None where two contours overlap partially."""
    n = len(polys)
    out = [0] * n
    for b in range(n):
        for f in range(n):
            if f == b or polys[f] is None or polys[b] is None:
                continue
            if polys[f].equals(polys[b]):
                return None  # the same contour twice (fonts have them): no clear level
            if polys[f].contains(polys[b]):
                out[b] += 1
            elif polys[f].intersects(polys[b]) and not polys[b].contains(polys[f]):
                if polys[f].intersection(polys[b]).area > 1e-6 * min(polys[f].area,
                                                                      polys[b].area):
                    return None
    return out


def polygon(ring):
    if len(ring) < 4:
        return None
    p = Polygon(ring)
    return p if p.is_valid and p.area > 0 else None


def main():
    probe, qkg, font_path = sys.argv[1:4]
    font = TTFont(font_path)
    glyf = font["glyf"]
    order = font.getGlyphOrder()
    qk = read_qk(qkg)
    out = subprocess.run([probe, qkg], check=True, capture_output=True, text=True).stdout
    stats = dict(glyphs=0, contours=0, sense=0, points=0, inside=0, rough=0, exact=0,
                 overlapping=0, invalid=0)
    errors = []
    current = None
    # Shapely checks every third glyph the probe reports (every glyph with
    # KORRIN_FULL_FONTS=1); the probe runs over all of them.
    step = 1 if os.environ.get("KORRIN_FULL_FONTS") == "1" else 3
    reported = 0

    def finish_sampled(g):
        nonlocal reported
        reported += 1
        return finish(g, glyf, order, qk, stats) if (reported - 1) % step == 0 else []

    for line in out.split("\n"):
        if not line:
            continue
        parts = line.split()
        if parts[0] == "glyph":
            if current:
                errors += finish_sampled(current)
            if parts[2] == "status":
                errors.append("glyph %s: status %s %s" % (parts[1], parts[3], parts[4]))
                current = None
                continue
            current = dict(index=int(parts[1]), contours=[], tests=[])
        elif parts[0] == "c":
            current["contours"].append(tuple(int(v) for v in parts[1:]))
        elif parts[0] == "p":
            current["tests"].append((float(parts[1]), float(parts[2]), parts[3]))
    if current:
        errors += finish_sampled(current)
    print("glyphs %(glyphs)d contours %(contours)d senses %(sense)d test points %(points)d "
          "containment answers %(inside)d rough levels %(rough)d exact levels %(exact)d "
          "(skipped: %(overlapping)d glyphs with overlapping contours, %(invalid)d invalid "
          "rings)" % stats)
    for e in errors[:40]:
        print(e)
    if errors:
        print("%d disagreements with Shapely" % len(errors))
        return 1
    return 0


def finish(g, glyf, order, qk, stats):
    errors = []
    name, pts = qk[g["index"]]
    rings = contours_of(pts)
    if len(rings) != len(g["contours"]):
        return ["%s: %d contours, probe %d" % (name, len(rings), len(g["contours"]))]
    stats["glyphs"] += 1
    polys = []
    for k, ring in enumerate(rings):
        stats["contours"] += 1
        sense = g["contours"][k][0]
        lr = LinearRing(ring) if len(ring) >= 4 else None
        p = polygon(ring)
        if p is None:
            stats["invalid"] += 1
        elif lr is not None:
            stats["sense"] += 1
            want = 1 if lr.is_ccw else -1
            if sense != want:
                errors.append("%s contour %d: sense %d, Shapely %d" % (name, k + 1, sense, want))
        polys.append(p)
    for tx, ty, bits in g["tests"]:
        pt = Point(tx, ty)
        stats["points"] += 1
        for k, p in enumerate(polys):
            if p is None or p.exterior.distance(pt) < 1e-3:
                continue
            stats["inside"] += 1
            want = p.contains(pt)
            if (bits[k] == "1") != want:
                errors.append("%s contour %d: point (%g, %g) inside=%s, Shapely %s"
                              % (name, k + 1, tx, ty, bits[k] == "1", want))
    if any(p is None for p in polys):
        return errors
    rough = levels(polys)
    true_polys = [polygon(r) for r in flatten_true(glyf, name)]
    exact = levels(true_polys) if all(p is not None for p in true_polys) else None
    if rough is None or exact is None or len(true_polys) != len(polys):
        stats["overlapping"] += 1
        return errors
    for k in range(len(polys)):
        stats["rough"] += 1
        stats["exact"] += 1
        if g["contours"][k][1] != rough[k]:
            errors.append("%s contour %d: fkhqk_ level %d, Shapely %d"
                          % (name, k + 1, g["contours"][k][1], rough[k]))
        if g["contours"][k][2] != exact[k]:
            errors.append("%s contour %d: fkhqkgenau_ level %d, Shapely (true outline) %d"
                          % (name, k + 1, g["contours"][k][2], exact[k]))
    return errors


if __name__ == "__main__":
    sys.exit(main())
