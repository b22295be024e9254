#!/usr/bin/python3
"""Turns the glyphs of an OpenType CFF font, a Type 1 font (.pfb, .pfa) or a TrueType font
into BE glyphs, written as a simple text file.

Used by the tests that need real cubic outlines (run with the Debian python, which has
fontTools):  make_be_glyphs.py FONT.otf|FONT.pfb OUTPUT.beg

How a CFF outline becomes a BE outline (it is one already: cubic Bezier sections):
- moveTo P starts a contour with a start point (12) at P;
- lineTo P adds an anchor at P; a line to the point the pen stands on is dropped;
- curveTo C1 C2 P adds the two control points (14) and an anchor at P;
- a TrueType quadratic section P0 Q P becomes the cubic with control points two thirds of
  the way from P0 and from P to Q (the same curve before rounding); a contour of off-curve
  points alone starts between its last and first point;
- at the end of a contour that does not end on its start, a line back to the start is
  added; the anchor on the start is the contour's closing point and stands for the joint
  at the start point.
- An anchor is a smooth anchor (15) when the direction arriving at it and the direction
  leaving it differ by less than SMOOTH_DEGREES, else a corner anchor (13). A direction is
  taken towards the neighbouring point; when that point lies on the anchor, towards the
  control point behind it.
- Coordinates are font units rounded half away from zero (a designer's whole units).

Output format (text, one item a line):
    korrin-be-glyphs 1
    font <path>
    unitsPerEm <n>
    glyph <glyph index> <glyph name> <advance width> <point count>
    <kind> <x> <y> <turning angle in degrees at an anchor, -1 elsewhere>
    end
"""
import math
import os
import sys

from fontTools.pens.basePen import decomposeQuadraticSegment
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.t1Lib import T1Font
from fontTools.ttLib import TTFont

SMOOTH_DEGREES = 1.0


def round_away(v):
    return int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5))


def rounded(p):
    return (round_away(p[0]), round_away(p[1]))


def elevated(p0, q, p):
    """The cubic section of the quadratic one p0, q, p: control points two thirds of the way
    from each end to the quadratic control point."""
    c1 = (p0[0] + 2 * (q[0] - p0[0]) / 3, p0[1] + 2 * (q[1] - p0[1]) / 3)
    c2 = (p[0] + 2 * (q[0] - p[0]) / 3, p[1] + 2 * (q[1] - p[1]) / 3)
    return [(14, rounded(c1)), (14, rounded(c2)), (0, rounded(p))]


def contours_of(operations):
    """Lists of (kind, (x, y)) per contour; kind 0 for an anchor not yet classified."""
    contours = []
    current = None
    current_float = None  # where the pen stands, before rounding
    for op, args in operations:
        if op == "moveTo":
            if current:
                contours.append(current)
            current = [(12, rounded(args[0]))]
        if op in ("moveTo", "lineTo", "curveTo"):
            current_float = args[-1]
        if op == "moveTo":
            continue
        elif op == "lineTo":
            p = rounded(args[0])
            if p != current[-1][1]:
                current.append((0, p))
        elif op == "curveTo":
            c1, c2, p = (rounded(a) for a in args)
            current.extend([(14, c1), (14, c2), (0, p)])
        elif op == "qCurveTo":
            pts = list(args)
            if pts[-1] is None:  # a closed run of off-curve points alone
                pts = pts[:-1]
                start = ((pts[-1][0] + pts[0][0]) / 2, (pts[-1][1] + pts[0][1]) / 2)
                if current:
                    contours.append(current)
                current = [(12, rounded(start))]
                pts.append(start)
                pen_at = start
            else:
                pen_at = current_float
            for off, on in decomposeQuadraticSegment(pts):
                current.extend(elevated(pen_at, off, on))
                pen_at = on
            current_float = pen_at
            continue
        elif op in ("closePath", "endPath"):
            if current:
                contours.append(current)
            current = None
        else:
            raise SystemExit("unexpected pen operation %s" % op)
    if current:
        contours.append(current)
    out = []
    for c in contours:
        if len(c) < 2:
            continue
        if c[-1][1] != c[0][1] or c[-1][0] == 14:
            c.append((0, c[0][1]))
        out.append(c)
    return out


def direction(points, i, step):
    """Direction from point i towards its neighbour i + step (or from the neighbour to i),
    falling back to the second control point when the neighbour lies on i."""
    kinds = [k for k, _ in points]
    p = points[i][1]
    q = points[i + step][1]
    if q == p and kinds[i + step] == 14 and 0 <= i + 2 * step < len(points) and \
            kinds[i + 2 * step] == 14:
        q = points[i + 2 * step][1]
    return (q[0] - p[0], q[1] - p[1]) if step > 0 else (p[0] - q[0], p[1] - q[1])


def turning(d1, d2):
    if d1 == (0, 0) or d2 == (0, 0):
        return 180.0
    cross = d1[0] * d2[1] - d1[1] * d2[0]
    dot = d1[0] * d2[0] + d1[1] * d2[1]
    return abs(math.degrees(math.atan2(cross, dot)))


def be_contour(c):
    """The contour with anchor kinds and the turning angle of every anchor."""
    n = len(c)
    angles = [-1.0] * n
    for i in range(1, n):
        if c[i][0] == 14:
            continue
        if i == n - 1:  # the closing point: arriving at the end, leaving the start
            a = turning(direction(c, i, -1), direction(c, 0, +1))
        else:
            a = turning(direction(c, i, -1), direction(c, i, +1))
        angles[i] = a
    out = []
    for i, (k, p) in enumerate(c):
        if k == 0:
            k = 15 if angles[i] < SMOOTH_DEGREES else 13
        out.append((k, p[0], p[1], angles[i]))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_be_glyphs.py FONT.otf OUTPUT.beg")
    font_path, out_path = sys.argv[1], sys.argv[2]
    if font_path.lower().endswith((".pfb", ".pfa")):
        t1 = T1Font(font_path)
        glyphs = t1.getGlyphSet()
        order = list(t1.font["CharStrings"].keys())
        matrix = t1.font.get("FontMatrix", [0.001])
        units = round_away(1 / matrix[0]) if matrix[0] else 1000

        def advance(name):
            return round_away(glyphs[name].width)
    else:
        font = TTFont(font_path)
        glyphs = font.getGlyphSet()
        order = font.getGlyphOrder()
        units = font["head"].unitsPerEm
        hmtx = font["hmtx"]

        def advance(name):
            return hmtx[name][0]
    lines = ["korrin-be-glyphs 1", "font " + font_path, "unitsPerEm %d" % units]
    for index, name in enumerate(order):
        pen = DecomposingRecordingPen(glyphs)
        glyphs[name].draw(pen)
        points = []
        for c in contours_of(pen.value):
            points.extend(be_contour(c))
        lines.append("glyph %d %s %d %d" % (index, name, advance(name), len(points)))
        lines.extend("%d %d %d %.4f" % p for p in points)
        lines.append("end")
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    tmp = out_path + ".tmp%d" % os.getpid()
    with open(tmp, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
