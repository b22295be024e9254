#!/usr/bin/env python3
"""An EPS file of one glyph against the glyph itself: the PostScript part rendered by
Ghostscript (pngmono) and the font's outline filled at the same size, both cut to their
ink; prints the intersection over union and fails below the limit. With --tiff the
binary header's TIFF preview must open in PIL.

usage: check_eps_fill.py file.eps font.otf|font.pfb glyph-name [--tiff] [--limit 0.98]"""
import io
import os
import struct
import subprocess
import sys
import tempfile

from check_font_areas import FlatPen
from fontTools.t1Lib import T1Font
from fontTools.ttLib import TTFont
from PIL import Image, ImageChops, ImageDraw


def ink_iou(ink, contours):
    """The intersection over union of an ink image cut to its ink and the contours (lists
    of x, y) filled even-odd, scaled to the same box."""
    w, h = ink.size
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    ref = Image.new("1", (w, h), 0)
    for c in contours:
        mask = Image.new("1", (w, h), 0)
        ImageDraw.Draw(mask).polygon([((x - x0) / (x1 - x0) * w, h - (y - y0) / (y1 - y0) * h) for x, y in c], fill=1)
        ref = ImageChops.logical_xor(ref, mask)
    both = ImageChops.logical_and(ref, ink).histogram()[255]
    either = ImageChops.logical_or(ref, ink).histogram()[255]
    return both / either if either else 0.0


def main():
    args = sys.argv[1:]
    eps, font, name = args[0], args[1], args[2]
    want_tiff = "--tiff" in args
    limit = float(args[args.index("--limit") + 1]) if "--limit" in args else 0.98
    data = open(eps, "rb").read()
    ps = data
    if data[:4] == b"\xc5\xd0\xd3\xc6":
        ps_at, ps_len, _, _, tiff_at, tiff_len = struct.unpack("<IIIIII", data[4:28])
        ps = data[ps_at:ps_at + ps_len]
        if want_tiff:
            if tiff_len == 0:
                sys.exit("no TIFF preview in the header")
            img = Image.open(io.BytesIO(data[tiff_at:tiff_at + tiff_len]))
            img.load()
            print("tiff", img.format, img.size, img.mode)
    elif want_tiff:
        sys.exit("no binary header: no TIFF preview")
    bbox = None
    for line in ps.split(b"\n"):
        if line.startswith(b"%%BoundingBox:"):
            bbox = [float(v) for v in line.split()[1:5]]
            break
    if not bbox or bbox[3] <= bbox[1]:
        sys.exit("no bounding box")
    res = max(10.0, 800.0 * 72.0 / (bbox[3] - bbox[1]))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "g.eps")
        open(src, "wb").write(ps)
        png = os.path.join(tmp, "g.png")
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pngmono",
                        "-r%.3f" % res, "-sOutputFile=" + png, src], check=True)
        rendered = Image.open(png).convert("1")
    ink = ImageChops.invert(rendered.convert("L")).point(lambda v: 255 if v > 127 else 0).convert("1")
    box = ink.getbbox()
    if not box:
        sys.exit("Ghostscript drew nothing")
    ink = ink.crop(box)
    w, h = ink.size
    # A Type 1 font (PFB or PFA) through fontTools' own reader.
    glyphs = T1Font(font).getGlyphSet() if font.lower().endswith((".pfb", ".pfa")) else TTFont(font).getGlyphSet()
    pen = FlatPen(glyphs)
    glyphs[name].draw(pen)
    iou = ink_iou(ink, pen.contours)
    print("iou %.4f (%d x %d pixels)" % (iou, w, h))
    sys.exit(0 if iou >= limit else 1)


if __name__ == "__main__":
    main()
