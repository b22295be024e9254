#!/usr/bin/python3
# The sense of every contour of named glyphs of a Type 1 font, as fontTools draws them:
#   contour_senses.py FONT NAME...
# One line a glyph: the name, then + for a contour drawn counter-clockwise, - for one
# drawn clockwise (the sign of its area, the curves flattened), in the font's order.
import sys

from fontTools.pens.basePen import BasePen
from fontTools.t1Lib import T1Font


class Rings(BasePen):
    def __init__(self, glyphs):
        super().__init__(glyphs)
        self.rings, self.ring = [], []

    def _moveTo(self, p):
        self.ring = [p]

    def _lineTo(self, p):
        self.ring.append(p)

    def _curveToOne(self, a, b, c):
        p0 = self.ring[-1]
        for i in range(1, 17):
            t = i / 16
            u = 1 - t
            self.ring.append(tuple(u ** 3 * p0[k] + 3 * u * u * t * a[k] + 3 * u * t * t * b[k] + t ** 3 * c[k]
                                   for k in (0, 1)))

    def _closePath(self):
        if len(self.ring) > 2:
            self.rings.append(self.ring)
        self.ring = []

    _endPath = _closePath


def area(r):
    return sum(r[i][0] * r[(i + 1) % len(r)][1] - r[(i + 1) % len(r)][0] * r[i][1] for i in range(len(r))) / 2


glyphs = T1Font(sys.argv[1]).getGlyphSet()
for name in sys.argv[2:]:
    pen = Rings(glyphs)
    glyphs[name].draw(pen)
    print(name, ''.join('+' if area(r) > 0 else '-' for r in pen.rings))
