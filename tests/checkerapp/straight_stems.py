#!/usr/bin/python3
"""Measures the straight vertical stems of glyphs with fontTools, on the font file itself.

Usage: straight_stems.py font.pfb|font.otf glyph...
Prints "glyph xmin X" (the left end of the glyph's outline) and, for every stem, one line
"glyph stem LEFT WIDTH": a straight vertical line of the outline (a pen's lineTo with the
same x at both ends, at least MIN_EDGE long) with the ink on its right, paired with the
nearest straight vertical line to its right whose height overlaps it by at least MIN_EDGE
and whose ink lies on its left: the ink between them is the stem. Serif ends and the
short sides of a serif are shorter than MIN_EDGE and take no part.
"""
import sys

from fontTools.pens.basePen import BasePen
from fontTools.pens.recordingPen import DecomposingRecordingPen

MIN_EDGE = 100.0  # font units of an em of 1000


def glyph_set(path):
    if path.lower().endswith(".pfb"):
        from fontTools.t1Lib import T1Font
        font = T1Font(path)
        font.parse()
        return font.getGlyphSet(), font["FontMatrix"][0] * 1000
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    return font.getGlyphSet(), 1000.0 / font["head"].unitsPerEm


class Contours(BasePen):
    """The contours of a glyph: the lines as they are, the curves flattened into lines."""

    def __init__(self, glyphs):
        super().__init__(glyphs)
        self.contours, self.lines = [], []  # lines: (x0, y0, x1, y1) of the straight segments

    def _moveTo(self, p):
        self.contours.append([p])

    def _lineTo(self, p):
        self.lines.append((*self.contours[-1][-1], *p))
        self.contours[-1].append(p)

    def _curveToOne(self, a, b, c):
        x0, y0 = self.contours[-1][-1]
        for i in range(1, 17):
            t = i / 16
            u = 1 - t
            self.contours[-1].append((u ** 3 * x0 + 3 * u * u * t * a[0] + 3 * u * t * t * b[0] + t ** 3 * c[0],
                                      u ** 3 * y0 + 3 * u * u * t * a[1] + 3 * u * t * t * b[1] + t ** 3 * c[1]))

    def _closePath(self):
        c = self.contours[-1]
        if c[-1] != c[0]:
            self.lines.append((*c[-1], *c[0]))


def inside(contours, x, y):
    """Non-zero winding of the point (x, y)."""
    w = 0
    for c in contours:
        for (x0, y0), (x1, y1) in zip(c, c[1:] + c[:1]):
            if (y0 <= y) != (y1 <= y):
                cross = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if cross > x:
                    w += 1 if y1 > y0 else -1
    return w != 0


def stems(glyphs, name, scale):
    rec = DecomposingRecordingPen(glyphs)
    glyphs[name].draw(rec)
    pen = Contours(glyphs)
    rec.replay(pen)
    contours = [[(x * scale, y * scale) for x, y in c] for c in pen.contours]
    verticals = [(x0 * scale, min(y0, y1) * scale, max(y0, y1) * scale) for x0, y0, x1, y1 in pen.lines
                 if x0 == x1 and abs(y1 - y0) * scale >= MIN_EDGE]
    xmin = min(x for c in contours for x, _ in c)
    found = []
    for x, lo, hi in verticals:
        mid = (lo + hi) / 2
        if not inside(contours, x + 0.5, mid) or inside(contours, x - 0.5, mid):
            continue  # no left edge of ink
        best = None
        for x2, lo2, hi2 in verticals:
            overlap = min(hi, hi2) - max(lo, lo2)
            if x2 <= x or overlap < MIN_EDGE:
                continue
            m = (max(lo, lo2) + min(hi, hi2)) / 2
            if not inside(contours, x2 - 0.5, m) or inside(contours, x2 + 0.5, m):
                continue  # no right edge of ink
            # The ink runs across from one edge to the other.
            if all(inside(contours, x + (x2 - x) * k / 8, m) for k in range(1, 8)) and (best is None or x2 < best):
                best = x2
        if best is not None:
            found.append((x, best - x))
    return xmin, sorted(set(found))


def main():
    glyphs, scale = glyph_set(sys.argv[1])
    for name in sys.argv[2:]:
        xmin, found = stems(glyphs, name, scale)
        print(f"{name} xmin {xmin:.2f}")
        for left, width in found:
            print(f"{name} stem {left:.2f} {width:.2f}")


if __name__ == "__main__":
    main()
