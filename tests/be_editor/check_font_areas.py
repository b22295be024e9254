"""Areas of glyphs of two fonts compared (fontTools reads the outlines, Shapely measures).

    check_font_areas.py SOURCE EXPORTED CHAR...

Each character's outline is flattened, its contours combined by the even-odd rule and its
area taken in units of the em square squared. Exit status 0 when every character's area
in the exported font is within 1 % of the source's, else 1; a line per character.
"""
import sys

from fontTools.pens.basePen import BasePen
from fontTools.t1Lib import T1Font
from fontTools.ttLib import TTFont
from shapely.geometry import Polygon

STEPS = 16


class FlatPen(BasePen):
    def __init__(self, glyphset):
        super().__init__(glyphset)
        self.contours, self.current = [], []

    def _moveTo(self, p):
        self.current = [p]

    def _lineTo(self, p):
        self.current.append(p)

    def _curveToOne(self, p1, p2, p3):
        p0 = self.current[-1]
        for i in range(1, STEPS + 1):
            t = i / STEPS
            u = 1 - t
            self.current.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                                      for a, b, c, d in zip(p0, p1, p2, p3)))

    def _qCurveToOne(self, p1, p2):
        p0 = self.current[-1]
        for i in range(1, STEPS + 1):
            t = i / STEPS
            u = 1 - t
            self.current.append(tuple(u * u * a + 2 * u * t * b + t * t * c for a, b, c in zip(p0, p1, p2)))

    def _closePath(self):
        if len(self.current) >= 3:
            self.contours.append(self.current)
        self.current = []

    _endPath = _closePath


def outlines(path):
    """(glyph set, character -> glyph name, units per em) of a font file."""
    if path.lower().endswith(".pfb"):
        font = T1Font(path)
        glyphs = font.getGlyphSet()
        matrix = font["FontMatrix"]
        return glyphs, {"a": "a", "g": "g", "@": "at"}, round(1 / matrix[0])
    font = TTFont(path)
    cmap = font.getBestCmap()
    return font.getGlyphSet(), {c: cmap.get(ord(c)) for c in "ag@"}, font["head"].unitsPerEm


def area(glyphs, name, upm):
    pen = FlatPen(glyphs)
    glyphs[name].draw(pen)
    shape = None
    for contour in pen.contours:
        poly = Polygon(contour).buffer(0)
        shape = poly if shape is None else shape.symmetric_difference(poly)
    return (shape.area if shape is not None else 0.0) / (upm * upm)


def main():
    source, exported, chars = sys.argv[1], sys.argv[2], sys.argv[3:]
    (sg, smap, supm), (eg, emap, eupm) = outlines(source), outlines(exported)
    ok = True
    for c in chars:
        if not emap.get(c) or emap[c] not in eg:
            print(f"{c}: missing in {exported}")
            ok = False
            continue
        a, b = area(sg, smap[c], supm), area(eg, emap[c], eupm)
        off = abs(b - a) / a
        print(f"{c}: source {a:.6f} exported {b:.6f} off {100 * off:.3f} %")
        ok = ok and off <= 0.01
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
