#!/usr/bin/python3
"""Draws the charstrings of a Type 1 font with fontTools (t1Lib, a recording pen) and
compares them with the outlines they were written from.

    check_type1_charstrings.py FONT EXPECTED
        EXPECTED holds "glyph <name>" lines, each followed by "contour k x y k x y ..."
        lines: the points of each contour in character space (12 start, 13 or 15 on the
        outline, 14 Bezier control point; the last point repeats the start). Every glyph
        must draw the same line and curve segments (in any order and direction; zero-length
        lines left out). Prints "OK" or the glyphs that differ; exit 1 when any does.
"""
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.t1Lib import T1Font


def canonical(seg):
    seg = tuple((round(x, 3), round(y, 3)) for x, y in seg)
    rev = tuple(reversed(seg))
    return min(seg, rev)


def from_pen(value):
    segs, start, cur = [], None, None
    for op, args in value:
        if op == "moveTo":
            start = cur = args[0]
        elif op == "lineTo":
            if args[0] != cur:
                segs.append(canonical((cur, args[0])))
            cur = args[0]
        elif op == "curveTo":
            segs.append(canonical((cur,) + tuple(args)))
            cur = args[-1]
        elif op in ("closePath", "endPath"):
            if op == "closePath" and cur is not None and cur != start:
                segs.append(canonical((cur, start)))
            cur = start
    return sorted(segs)


def from_contours(contours):
    segs = []
    for pts in contours:
        i, cur = 1, (pts[0][1], pts[0][2])
        while i < len(pts):
            k, x, y = pts[i]
            if k == 14 and i + 2 < len(pts):
                c2, e = pts[i + 1], pts[i + 2]
                segs.append(canonical((cur, (x, y), (c2[1], c2[2]), (e[1], e[2]))))
                cur = (e[1], e[2])
                i += 3
                continue
            if (x, y) != cur:
                segs.append(canonical((cur, (x, y))))
            cur = (x, y)
            i += 1
    return sorted(segs)


def read_expected(path):
    glyphs, name = {}, None
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "glyph":
            name = w[1]
            glyphs[name] = []
        elif w[0] == "contour":
            v = [int(t) for t in w[1:]]
            glyphs[name].append([(v[j], v[j + 1], v[j + 2]) for j in range(0, len(v), 3)])
    return glyphs


def main():
    font = T1Font(sys.argv[1])
    font.parse()
    gs = font.getGlyphSet()
    bad = []
    for name, contours in read_expected(sys.argv[2]).items():
        pen = RecordingPen()
        gs[name].draw(pen)
        got, want = from_pen(pen.value), from_contours(contours)
        if got != want:
            extra = sorted(set(got) - set(want))[:3]
            missing = sorted(set(want) - set(got))[:3]
            bad.append("%s: %d segments drawn, %d expected; drawn only %s; expected only %s"
                       % (name, len(got), len(want), extra, missing))
    print("\n".join(bad) if bad else "OK")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
