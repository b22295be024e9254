#!/usr/bin/python3
"""Turns the glyphs of a TrueType font into QK glyphs, written as a simple text file.

Used by the tests that need real outlines (run with the Debian python, which has
fontTools):  make_real_glyphs.py FONT.ttf OUTPUT.qkg  (a CFF-outline .otf is made
quadratic first by fontTools' cu2qu)

How a quadratic TrueType outline becomes a QK outline (what a QK designer would draw):
- Every on-curve point of the TrueType contour, explicit or implied (the midpoint between
  two consecutive off-curve points), becomes a QK point. A QK curve runs *through* its
  points, so the off-curve control points themselves are not kept.
- Each quadratic segment also contributes its point at t = 1/2 as a curve point (14),
  so that the spline through the QK points follows the segment closely.
- An on-curve point is classified by its join (incoming and outgoing directions, taken
  towards the neighbouring control or on-curve point):
    * kink (directions differ by more than about 2 degrees): corner point 13;
    * smooth join of two curve segments: curve point 14;
    * smooth join of a straight segment and a curve segment: tangent point 15 (the QK
      kind for the place where a straight line runs into a curve);
    * smooth join of two straight segments: corner point 13.
- Coordinates are font units, rounded half away from zero to whole numbers (as after
  every QK edit). Consecutive points at the same position are merged.
- Each contour is rotated to begin at a corner point if it has one (else at a tangent
  point, else anywhere): that point becomes the start point 12, and the contour ends with
  a closing point on it that carries its real kind (13, 14 or 15).
- Composite glyphs are resolved into their components' outlines.

Output format (text, one item a line):
    korrin-qk-glyphs 1
    font <path>
    unitsPerEm <n>
    glyph <glyph index> <glyph name> <advance width> <left side bearing> <point count>
    <kind> <x> <y>          (point count lines)
    end
"""
import math
import os
import sys

from fontTools.ttLib import TTFont

SMOOTH_SINE = 0.035  # about 2 degrees


def round_away(v):
    return int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5))


def nodes_of(points, flags):
    """The contour as a cyclic list of (on-curve point, control or None) segments."""
    pts = [(float(x), float(y)) for x, y in points]
    on = [bool(f & 1) for f in flags]
    n = len(pts)
    if n == 0:
        return []
    # expand implied on-curve points
    seq = []
    for i in range(n):
        seq.append((pts[i], on[i]))
        j = (i + 1) % n
        if not on[i] and not on[j]:
            mx = (pts[i][0] + pts[j][0]) / 2
            my = (pts[i][1] + pts[j][1]) / 2
            seq.append(((mx, my), True))
    if not any(o for _, o in seq):
        return []
    start = next(i for i, (_, o) in enumerate(seq) if o)
    seq = seq[start:] + seq[:start]
    segs = []  # (on-curve point, control of the segment leaving it or None)
    i = 0
    m = len(seq)
    while i < m:
        p, _ = seq[i]
        nxt = seq[(i + 1) % m]
        if not nxt[1]:
            segs.append((p, nxt[0]))
            i += 2
        else:
            segs.append((p, None))
            i += 1
    return segs


def unit(dx, dy):
    length = math.hypot(dx, dy)
    if length == 0:
        return None
    return dx / length, dy / length


def qk_contour(segs):
    """QK points (kind, x, y) of one contour, closed, starting with kind 12."""
    m = len(segs)
    if m == 0:
        return []
    # drop segments of zero length (a line from a point to itself)
    clean = []
    for i, (p, c) in enumerate(segs):
        q = segs[(i + 1) % m][0]
        if c is not None and (c == p or c == q):
            c = None
        if c is None and p == q and m > 1:
            continue
        clean.append((p, c))
    segs = clean
    m = len(segs)
    if m == 0:
        return []
    kinds = []
    for i, (p, c) in enumerate(segs):
        prev_p, prev_c = segs[i - 1]
        nxt = segs[(i + 1) % m][0]
        a = prev_c if prev_c is not None else prev_p
        b = c if c is not None else nxt
        din = unit(p[0] - a[0], p[1] - a[1])
        dout = unit(b[0] - p[0], b[1] - p[1])
        smooth = (din is not None and dout is not None and
                  abs(din[0] * dout[1] - din[1] * dout[0]) < SMOOTH_SINE and
                  din[0] * dout[0] + din[1] * dout[1] > 0)
        curve_in, curve_out = prev_c is not None, c is not None
        if not smooth or (not curve_in and not curve_out):
            kinds.append(13)
        elif curve_in and curve_out:
            kinds.append(14)
        else:
            kinds.append(15)
    # start at a corner, else at a tangent point, else at the first point
    start = next((i for i, k in enumerate(kinds) if k == 13),
                 next((i for i, k in enumerate(kinds) if k == 15), 0))
    order = list(range(start, m)) + list(range(0, start))
    out = []
    for i in order:
        p, c = segs[i]
        out.append([kinds[i], round_away(p[0]), round_away(p[1])])
        if c is not None:
            q = segs[(i + 1) % m][0]
            mx = 0.25 * p[0] + 0.5 * c[0] + 0.25 * q[0]
            my = 0.25 * p[1] + 0.5 * c[1] + 0.25 * q[1]
            out.append([14, round_away(mx), round_away(my)])
    # merge consecutive points at the same position (keep the stronger kind: not 14)
    merged = []
    for pt in out:
        if merged and merged[-1][1:] == pt[1:]:
            if merged[-1][0] == 14:
                merged[-1][0] = pt[0]
            continue
        merged.append(pt)
    while len(merged) > 1 and merged[-1][1:] == merged[0][1:]:
        merged.pop()
    real_kind = merged[0][0]
    merged[0][0] = 12
    merged.append([real_kind, merged[0][1], merged[0][2]])
    return merged


def glyph_points(glyf, name):
    g = glyf[name]
    if g.numberOfContours == 0:
        return []
    coords, ends, flags = g.getCoordinates(glyf)
    points = []
    begin = 0
    for end in ends:
        segs = nodes_of(coords[begin:end + 1], flags[begin:end + 1])
        points.extend(qk_contour(segs))
        begin = end + 1
    return points


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_real_glyphs.py FONT.ttf OUTPUT.qkg")
    font_path, out_path = sys.argv[1], sys.argv[2]
    font = TTFont(font_path)
    hmtx = font["hmtx"]
    if "glyf" in font:
        glyf = font["glyf"]
    else:
        # A CFF (OpenType) font: each cubic outline as the quadratic one fontTools' cu2qu
        # makes of it (within a unit), in TrueType's direction.
        from fontTools.pens.cu2quPen import Cu2QuPen
        from fontTools.pens.ttGlyphPen import TTGlyphPen
        glyph_set = font.getGlyphSet()

        class Quadratic(dict):
            def __missing__(self, name):
                pen = TTGlyphPen(None)
                glyph_set[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
                glyph = pen.glyph()
                self[name] = glyph
                return glyph
        glyf = Quadratic()
    order = font.getGlyphOrder()
    lines = ["korrin-qk-glyphs 1", "font " + font_path,
             "unitsPerEm %d" % font["head"].unitsPerEm]
    for index, name in enumerate(order):
        pts = glyph_points(glyf, name)
        advance, lsb = hmtx[name]
        lines.append("glyph %d %s %d %d %d" % (index, name, advance, lsb, len(pts)))
        lines.extend("%d %d %d" % (k, x, y) for k, x, y in pts)
        lines.append("end")
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    tmp = out_path + ".tmp%d" % os.getpid()
    with open(tmp, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
