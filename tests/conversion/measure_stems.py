#!/usr/bin/python3
"""Measures the first vertical stem of glyphs with fontTools: the outline is cut by a
horizontal line at 30 % of the glyph's height, and the width between the first two
crossings is the stem.  measure_stems.py FONT GLYPH...  prints "glyph width" lines in
font units."""
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont


class Lines(BasePen):
    def __init__(self, glyphset):
        super().__init__(glyphset)
        self.segments = []
        self.start = self.last = None

    def _moveTo(self, p):
        self.start = self.last = p

    def _lineTo(self, p):
        self.segments.append((self.last, p))
        self.last = p

    def _qCurveToOne(self, p1, p2):
        p0 = self.last
        prev = p0
        for i in range(1, 17):
            t = i / 16
            q = ((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0],
                 (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1])
            self.segments.append((prev, q))
            prev = q
        self.last = p2

    def _curveToOne(self, p1, p2, p3):
        raise SystemExit("cubic outlines are not measured")

    def _closePath(self):
        if self.last != self.start:
            self.segments.append((self.last, self.start))


def main():
    font = TTFont(sys.argv[1])
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    for name in sys.argv[2:]:
        gname = cmap[ord(name)] if len(name) == 1 else name
        pen = Lines(glyphs)
        glyphs[gname].draw(pen)
        ys = [p[1] for s in pen.segments for p in s]
        y = min(ys) + 0.3 * (max(ys) - min(ys)) + 0.5
        xs = []
        for (a, b) in pen.segments:
            if (a[1] - y) * (b[1] - y) < 0:
                xs.append(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
        xs.sort()
        print(name, round(xs[1] - xs[0], 2) if len(xs) >= 2 else 0)


main()
