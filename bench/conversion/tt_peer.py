#!/usr/bin/python3
"""The peer of the TrueType run benchmark: fontTools builds a TrueType font from the
outlines of a source font (a CFF font's cubics made quadratic by cu2qu within `max_err`
font units) and reports the processor seconds it took; with a second font it also counts the
stored outline points of both fonts, composites taken apart.

    tt_peer.py SOURCE OUTPUT MAX_ERR [OURS]
prints "seconds <s>" and, with OURS, "points <source> <ours>".
"""
import sys
import time

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.basePen import BasePen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont


def build(source, output, max_err):
    f = TTFont(source)
    cff = "CFF " in f
    glyph_set = f.getGlyphSet()
    order = f.getGlyphOrder()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err, reverse_direction=True) if cff else pen)
        glyphs[name] = pen.glyph()
    fb = FontBuilder(f["head"].unitsPerEm, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(f.getBestCmap())
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: f["hmtx"][n] for n in order})
    fb.setupHorizontalHeader(ascent=f["hhea"].ascent, descent=f["hhea"].descent)
    fb.setupNameTable({"familyName": "Peer", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    fb.save(output)


def points(path, max_err):
    """Stored points of every glyph (quadratic; a CFF font's through cu2qu)."""
    f = TTFont(path)
    cff = "CFF " in f
    glyph_set = f.getGlyphSet()
    total = 0
    for name in f.getGlyphOrder():
        rec = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(rec)
        if cff:
            quad = DecomposingRecordingPen(glyph_set)
            rec.replay(Cu2QuPen(quad, max_err, reverse_direction=True))
            rec = quad
        for op, args in rec.value:
            if op in ("moveTo", "lineTo", "qCurveTo", "curveTo"):
                total += len([a for a in args if a is not None])
    return total


def main():
    source, output, max_err = sys.argv[1], sys.argv[2], float(sys.argv[3])
    start = time.process_time()
    build(source, output, max_err)
    print("seconds %.6f" % (time.process_time() - start))
    if len(sys.argv) > 4:
        print("points %d %d" % (points(source, max_err), points(sys.argv[4], max_err)))


if __name__ == "__main__":
    main()
