"""The "o" drawn with the pen, as an exported OpenType font holds it.

    check_pen_o.py FONT OUTER INNER

fontTools finds the glyph of two contours whose areas are OUTER and INNER (within 2 %;
units of the font), Shapely checks that it has two valid
contours and that the smaller lies inside the larger; FreeType renders it, with ink on
the ring and none at the centre of the hole. Exit status 0 when all holds; a line each.
"""
import os
import sys

import freetype
from fontTools.ttLib import TTFont
from shapely.geometry import Polygon

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_font_areas import FlatPen  # noqa: E402


def rings_of(glyphs, name):
    pen = FlatPen(glyphs)
    glyphs[name].draw(pen)
    return [Polygon(c) for c in pen.contours]


def main():
    path, outer_area, inner_area = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    font = TTFont(path)
    glyphs = font.getGlyphSet()
    found = None
    for name in font.getGlyphOrder():
        rings = rings_of(glyphs, name)
        if len(rings) != 2:
            continue
        areas = sorted((abs(r.area) for r in rings), reverse=True)
        if abs(areas[0] - outer_area) <= 0.02 * outer_area and abs(areas[1] - inner_area) <= 0.02 * inner_area:
            found = name
            break
    if not found:
        print("no glyph of the two contours")
        return 1
    codes = [c for c, n in font.getBestCmap().items() if n == found]
    rings = rings_of(glyphs, found)
    print(f"glyph {found} codes {codes} contours {len(rings)} valid {[r.is_valid for r in rings]} "
          f"areas {[round(r.area) for r in rings]}")
    if not all(r.is_valid for r in rings):
        return 1
    outer, inner = sorted(rings, key=lambda r: -r.area)
    if not outer.contains(inner):
        print("the hole is not inside the outer contour")
        return 1
    if not codes:
        print("the glyph has no character code")
        return 1
    code = codes[0]
    face = freetype.Face(path)
    face.set_char_size(0, 64 * 64)
    face.load_char(code, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_HINTING)
    bitmap = face.glyph.bitmap
    ink = sum(1 for v in bitmap.buffer if v >= 128)
    middle = bitmap.buffer[(bitmap.rows // 2) * bitmap.pitch + bitmap.width // 2]
    print(f"FreeType {bitmap.width} x {bitmap.rows}, ink {ink}, centre {middle}")
    return 0 if ink > 0 and middle < 128 else 1


if __name__ == "__main__":
    sys.exit(main())
