"""The "o" drawn with the pen, as an exported OpenType font holds it.

    check_pen_o.py FONT CODE

fontTools reads the glyph of the character code, Shapely checks that it has two valid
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


def main():
    path, code = sys.argv[1], int(sys.argv[2])
    font = TTFont(path)
    name = font.getBestCmap().get(code)
    if not name:
        print(f"no glyph for {code}")
        return 1
    pen = FlatPen(font.getGlyphSet())
    font.getGlyphSet()[name].draw(pen)
    rings = [Polygon(c) for c in pen.contours]
    print(f"contours {len(rings)} valid {[r.is_valid for r in rings]} areas {[round(r.area) for r in rings]}")
    if len(rings) != 2 or not all(r.is_valid for r in rings):
        return 1
    outer, inner = sorted(rings, key=lambda r: -r.area)
    if not outer.contains(inner):
        print("the hole is not inside the outer contour")
        return 1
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
