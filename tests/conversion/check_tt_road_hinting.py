#!/usr/bin/python3
"""Hinting of an exported TrueType font beside ttfautohint's on the same outlines.

    check_tt_road_hinting.py HINTED UNHINTED PEER FIRST LAST [align] [distort] [letters=LETTERS]

HINTED is our hinted export, UNHINTED the export of the same font without hints and PEER
ttfautohint's hinting of UNHINTED. FreeType renders with its default interpreter (version
40); the peer's and our fonts are measured alike.

align: mono rendering of the flat letters at 9 to 16 ppem. At each size the bottom pixel row of
    H I E T Z x v w z n m h l i is the baseline row 0, and the top rows of the cap letters
    H I E T Z, of the x-height letters x v w z and of the ascenders h l are the same
    within each group. A fault is a letter off the baseline, or a letter whose top row
    differs from the row most of its group shares (one fault for each such letter).
letters=LETTERS: the mono alignment of the flat letters at FIRST to LAST ppem, where none of
    LETTERS may be off its row at any size, whatever ttfautohint does.
distort: grey rendering of every glyph of the character map at FIRST to LAST ppem. A case
    (glyph, size) strays
    when a point of the hinted outline lies more than one pixel from the same point of the
    unhinted outline (FreeType's outlines: the hinted one as the glyph program leaves it,
    the unhinted one scaled alone).

The tables and the counts are printed; the exit status is 1 when one of the chosen
counts of HINTED is above PEER's, and the differences are printed.
"""
import collections
import sys

import freetype

BASELINE = "HIETZxvwznmhli"
TOPS = {"cap": "HIETZ", "x-height": "xvwz", "ascender": "hl"}


def mono_rows(face, ch, ppem):
    face.set_pixel_sizes(0, ppem)
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_NO_AUTOHINT)
    g = face.glyph
    return g.bitmap_top - g.bitmap.rows, g.bitmap_top


def alignment(face, sizes, only=None):
    """The faults per size and their descriptions (of the letters of only, when given)."""
    faults, lines = {}, []
    for ppem in sizes:
        rows = {ch: mono_rows(face, ch, ppem) for ch in set(BASELINE + "".join(TOPS.values()))}
        n, text = 0, []
        for ch in BASELINE:
            if rows[ch][0] != 0 and (only is None or ch in only):
                n += 1
                text.append("%s bottom %d" % (ch, rows[ch][0]))
        for group, letters in TOPS.items():
            tops = collections.Counter(rows[ch][1] for ch in letters)
            common = tops.most_common(1)[0][0]
            for ch in letters:
                if rows[ch][1] != common and (only is None or ch in only):
                    n += 1
                    text.append("%s top %d (%s %d)" % (ch, rows[ch][1], group, common))
        faults[ppem] = n
        lines.append("  %2d %2d  %s" % (ppem, n, ", ".join(text)))
    return faults, lines


def points(face, index, ppem, flags):
    face.set_pixel_sizes(0, ppem)
    face.load_glyph(index, flags)
    return face.glyph.outline.points


def distortion(hinted, unhinted, sizes):
    """Per size the number of straying glyphs, and the straying cases with their
    largest distance in pixels."""
    cases = []
    per_size = {}
    chars = [(c, i) for c, i in unhinted.get_chars() if i]
    hint = freetype.FT_LOAD_NO_AUTOHINT | freetype.FT_LOAD_NO_BITMAP
    plain = freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_NO_BITMAP
    for ppem in sizes:
        n = 0
        for code, index in chars:
            mine = hinted.get_char_index(code)
            a = points(hinted, mine, ppem, hint)
            b = points(unhinted, index, ppem, plain)
            if not b:
                continue
            if len(a) != len(b):
                far = float("inf")
            else:
                far = max(max(abs(p[0] - q[0]), abs(p[1] - q[1])) for p, q in zip(a, b)) / 64.0
            if far > 1.0:
                n += 1
                cases.append((far, ppem, unhinted.get_glyph_name(index).decode()))
        per_size[ppem] = n
    return per_size, cases


def main():
    hinted, unhinted, peer = sys.argv[1:4]
    sizes = range(int(sys.argv[4]), int(sys.argv[5]) + 1)
    what = sys.argv[6:] or ["align", "distort"]
    every = "".join(w[len("letters="):] for w in what if w.startswith("letters="))
    fh, fu, fp = freetype.Face(hinted), freetype.Face(unhinted), freetype.Face(peer)
    worse = []
    if "align" in what:
        ours, ours_lines = alignment(fh, range(9, 17))
        theirs, their_lines = alignment(fp, range(9, 17))
        print("mono alignment (ppem, faults, letters off): ours")
        print("\n".join(ours_lines))
        print("mono alignment: ttfautohint")
        print("\n".join(their_lines))
        a, b = sum(ours.values()), sum(theirs.values())
        print("alignment faults: ours %d, ttfautohint %d" % (a, b))
        if a > b:
            worse.append("alignment faults %d, ttfautohint's %d" % (a, b))
    if every:
        ours, ours_lines = alignment(fh, sizes, every)
        print("mono alignment of %s (ppem, faults, letters off)" % every)
        print("\n".join(ours_lines))
        if sum(ours.values()):
            worse.append("%s off their rows in %d cases" % (every, sum(ours.values())))
    if "distort" in what:
        ours, our_cases = distortion(fh, fu, sizes)
        theirs, their_cases = distortion(fp, fu, sizes)
        print("grey distortion (ppem, glyphs more than 1 px off: ours, ttfautohint)")
        for ppem in sizes:
            print("  %2d %4d %4d" % (ppem, ours[ppem], theirs[ppem]))
        for name, cases in (("ours", our_cases), ("ttfautohint", their_cases)):
            worst = sorted(cases, reverse=True)[:25]
            print("farthest %s: %s" % (name, ", ".join("%s@%d %.2f" % (g, p, f) for f, p, g in worst)))
        a, b = sum(ours.values()), sum(theirs.values())
        print("distortion cases: ours %d, ttfautohint %d" % (a, b))
        if a > b:
            worse.append("distortion cases %d, ttfautohint's %d" % (a, b))
    for w in worse:
        print("WORSE: " + w)
    sys.exit(1 if worse else 0)


if __name__ == "__main__":
    main()
