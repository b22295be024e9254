#!/usr/bin/python3
"""Outside checks of a font the TrueType run wrote (ots-sanitize, fontTools, FreeType,
HarfBuzz).

    check_tt_run.py FONT N2G EXPECT REFERENCE
        EXPECT: lines "advance <name> <advance>" (the advance the glyph must have within 1
        unit), "shape <text> <glyph names joined by |>" (what hb-shape must make of the
        text), "composite <name> <component> ..." (a composite of these components).
        REFERENCE: the font the typeface was made from (OpenType, TrueType or Type 1); every glyph of FONT with the same
        name there is rendered unhinted at 64 ppem by both and must overlap it (IoU) by at
        least 0.98.
Exit status 0 when every check passes; the failures are printed.
"""
import io
import struct
import subprocess
import sys

import freetype
from fontTools.ttLib import TTFont

failures = []


def fail(text):
    failures.append(text)
    print(text)


def raster(face, index):
    face.set_pixel_sizes(0, 64)
    face.load_glyph(index, freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_NO_BITMAP | freetype.FT_LOAD_RENDER)
    g = face.glyph
    b = g.bitmap
    buffer = b.buffer  # one copy: the property builds a new list on every access
    pixels = {}
    for row in range(b.rows):
        for col in range(b.width):
            v = buffer[row * b.pitch + col]
            if v:
                pixels[(g.bitmap_left + col, g.bitmap_top - row)] = v
    return pixels


def iou(a, b, coverage):
    """Overlap of two rasters: of the pixels at least half covered, or (coverage) of the
    grey values, so that an edge on a half pixel counts the same whatever precision the
    rasteriser gives the coordinates (26.6 for TrueType outlines, 16.16 for CFF and
    Type 1)."""
    if not coverage:
        a = {p for p, v in a.items() if v >= 128}
        b = {p for p, v in b.items() if v >= 128}
        union = len(a | b)
        return None if union == 0 else len(a & b) / union
    keys = set(a) | set(b)
    high = sum(max(a.get(k, 0), b.get(k, 0)) for k in keys)
    low = sum(min(a.get(k, 0), b.get(k, 0)) for k in keys)
    return None if high == 0 else low / high


def main():
    font_path, n2g_path, expect_path, reference_path = sys.argv[1:5]
    data = open(font_path, "rb").read()
    # ots-sanitize accepts the font.
    r = subprocess.run(["ots-sanitize", font_path, "/dev/null"], capture_output=True, text=True)
    if r.returncode != 0:
        fail("ots-sanitize: " + r.stdout + r.stderr)
    # The 32-bit words of the file add up to 0xB1B0AFBA.
    padded = data + b"\0" * (-len(data) % 4)
    total = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
    if total != 0xB1B0AFBA:
        fail("word sum 0x%08X" % total)
    font = TTFont(io.BytesIO(data), checkChecksums=2)
    font.ensureDecompiled()
    order = font.getGlyphOrder()
    # A round trip through ttx's XML.
    xml = io.StringIO()
    font.saveXML(xml)
    again = TTFont()
    again.importXML(io.StringIO(xml.getvalue()))
    again.save(io.BytesIO())
    # Every stored box is the one fontTools computes.
    glyf = font["glyf"]
    for name in order:
        g = glyf[name]
        if g.numberOfContours == 0:
            continue
        stored = (g.xMin, g.yMin, g.xMax, g.yMax)
        g.recalcBounds(glyf)
        if (g.xMin, g.yMin, g.xMax, g.yMax) != stored:
            fail("box of %s: stored %s, computed %s" % (name, stored, (g.xMin, g.yMin, g.xMax, g.yMax)))
    # FreeType renders every glyph.
    face = freetype.Face(font_path)
    for i in range(face.num_glyphs):
        try:
            raster(face, i)
        except freetype.FT_Exception as e:
            fail("FreeType glyph %d: %s" % (i, e))
    # The expectations.
    hmtx = font["hmtx"].metrics
    for line in open(expect_path):
        w = line.split()
        if not w:
            continue
        if w[0] == "advance":
            got = hmtx.get(w[1], (None,))[0]
            if got is None or abs(got - int(w[2])) > 1:
                fail("advance of %s: %s, expected %s" % (w[1], got, w[2]))
        elif w[0] == "shape":
            r = subprocess.run(["hb-shape", "--no-positions", "--no-clusters", font_path, w[1]],
                               capture_output=True, text=True)
            if r.stdout.strip() != "[" + w[2] + "]":
                fail("hb-shape %s: %s, expected [%s] %s" % (w[1], r.stdout.strip(), w[2], r.stderr))
        elif w[0] == "composite":
            g = glyf[w[1]] if w[1] in glyf else None
            names = [c.glyphName for c in g.components] if g is not None and g.isComposite() else None
            if names != w[2:]:
                fail("%s: components %s, expected %s" % (w[1], names, w[2:]))
    # The name-to-glyph file names the glyphs as post does.
    seen = 0
    body = False
    for line in open(n2g_path):
        line = line.rstrip("\n")
        if line == "GlyInd;PSName":
            body = True
            continue
        if line == "Endtable;;":
            break
        if not body:
            continue
        index, name = line.split("; ", 1)
        seen += 1
        if int(index) >= len(order) or order[int(index)] != name:
            fail("n2g %s %s, post %s" % (index, name, order[int(index)] if int(index) < len(order) else None))
    if seen == 0:
        fail("n2g lists no glyph")
    # The rasters match the original glyphs.
    ref = freetype.Face(reference_path)
    # The reference's glyph names as FreeType reads them (OpenType and Type 1 fonts alike).
    ref_index = {}
    for i in range(ref.num_glyphs):
        name = ref.get_glyph_name(i).decode("latin-1")
        ref_index.setdefault(name, i)
    # A reference of cubic outlines (CFF, Type 1) is compared by its grey values.
    coverage = not reference_path.lower().endswith((".ttf", ".ttc"))
    compared = 0
    for i, name in enumerate(order):
        if name not in ref_index or name.startswith(".") or glyf[name].numberOfContours == 0:
            continue
        overlap = iou(raster(face, i), raster(ref, ref_index[name]), coverage)
        if overlap is None:
            continue
        compared += 1
        if overlap < 0.98:
            fail("IoU of %s: %.4f" % (name, overlap))
    if compared == 0:
        fail("no glyph compared with the reference")
    print("%d glyphs, %d compared with the reference" % (len(order), compared))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
