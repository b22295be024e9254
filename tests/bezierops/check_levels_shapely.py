#!/usr/bin/python3
"""Checks the nesting levels of BE contour headers against Shapely over a whole font.

  check_levels_shapely.py PROBE FONT.otf

The font's cubic outlines (fontTools) become BE glyphs (tests/support/make_be_glyphs.py);
PROBE (mirvale_levels_probe) reports the nesting level that Mirvale_Fill_Contour_Header
gives each contour. The truth: each contour's outline flattened finely (64 pieces a
Bezier section) as a Shapely polygon; its level is the number of other contours whose
polygon contains it. Glyphs with contours that overlap or touch without one containing
the other, or with a contour that crosses itself, have no clear levels; they are counted
and left out.
"""
import os
import subprocess
import sys
import tempfile

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont
from shapely.geometry import Polygon

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import be_probe_io  # noqa: E402
import make_be_glyphs  # noqa: E402

STEPS = 64


def ring_of(contour):
    """Flattened outline of one contour of make_be_glyphs.contours_of."""
    return be_probe_io.flatten([(k, p[0], p[1]) for k, p in contour], STEPS)


def main():
    probe, font_path = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font_path, beg)
        out = subprocess.run([probe, beg], check=True, capture_output=True, text=True).stdout
    reported = {}
    for line in out.splitlines():
        if line.startswith("glyph "):
            parts = line.split()
            reported[int(parts[1])] = [int(v) for v in parts[3:]]

    font = TTFont(font_path)
    glyph_set = font.getGlyphSet()
    checked = skipped = contours_checked = 0
    failures = []
    for index, name in enumerate(font.getGlyphOrder()):
        pen = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(pen)
        contours = make_be_glyphs.contours_of(pen.value)
        if index not in reported:
            failures.append("%s: not reported" % name)
            continue
        levels = reported[index]
        if len(levels) != len(contours):
            failures.append("%s: %d contours reported, %d in the font" %
                            (name, len(levels), len(contours)))
            continue
        if not contours:
            continue
        polys = [Polygon(ring_of(c)) for c in contours]
        if any(not p.is_valid for p in polys):
            skipped += 1
            continue
        clear = True
        truth = []
        for i, p in enumerate(polys):
            inside = 0
            for j, q in enumerate(polys):
                if i == j:
                    continue
                if q.contains(p):
                    inside += 1
                elif p.intersects(q) and not p.contains(q):
                    clear = False
            truth.append(inside)
        if not clear:
            skipped += 1
            continue
        checked += 1
        contours_checked += len(polys)
        if truth != levels:
            failures.append("%s: levels %s, Shapely %s" % (name, levels, truth))
    print("glyphs checked %d (%d contours), left out %d" % (checked, contours_checked, skipped))
    for f in failures[:40]:
        print("MISMATCH", f)
    if failures or checked < 100:
        sys.exit(1)


if __name__ == "__main__":
    main()
