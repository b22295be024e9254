#!/usr/bin/python3
"""Outside checks of the hinted fonts of the TrueType run.

    check_tt_hinted.py accept FONT
        ots-sanitize and fontTools accept the font (every table decodes, the programs
        and the glyph programs disassemble, the hint source tables decode); FreeType
        loads every glyph with hinting and FT_LOAD_PEDANTIC at 8 to 72 ppem, also with
        unequal x and y sizes.
    check_tt_hinted.py quality HINTED UNHINTED AUTOHINTED
        At 9 to 16 ppem in mono rendering: the vertical stems of H I E L and of l n m u i
        and the bars of E F T H are at least one pixel, equal within each set and within
        one pixel of the unhinted coverage; the baseline, x-height (x z v w) and
        cap-height (H E T) rows lie at round(height x ppem / upem) and within one pixel of
        the autohinted font's. The tops and bottoms of o e c s lie on the x-height and
        baseline rows and within one pixel of the autohinted font's; the round stems of o
        and O are at least one pixel, within one pixel of the unhinted coverage and of the
        stems of n and H. Prints the five tables.
    check_tt_hinted.py kern FONT LEFT RIGHT VALUE
        FreeType's kerning of the two characters is VALUE and hb-shape's advance of LEFT
        before RIGHT is its advance plus VALUE.
    check_tt_hinted.py nokern FONT
        The font has no kern table.
    check_tt_hinted.py vert FONT TEXT GLYPH
        hb-shape in vertical Japanese text gives GLYPH for TEXT; fontTools decodes mort.
Exit status 0 when every check passes; the failures are printed. FreeType runs with the
interpreter of version 35 (FREETYPE_PROPERTIES is set before the library loads).
"""
import io
import os
import subprocess
import sys

os.environ["FREETYPE_PROPERTIES"] = "truetype:interpreter-version=35"
import freetype  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

failures = []


def fail(text):
    failures.append(text)
    print(text)


def accept(path):
    r = subprocess.run(["ots-sanitize", path, "/dev/null"], capture_output=True, text=True)
    if r.returncode != 0:
        fail("ots-sanitize: " + r.stdout + r.stderr)
    font = TTFont(path)
    for tag in font.keys():
        try:
            font[tag]
        except Exception as e:  # noqa: BLE001
            fail("fontTools cannot decode %s: %r" % (tag, e))
    for tag in ("fpgm", "prep"):
        if tag in font:
            try:
                font[tag].program.getAssembly()
            except Exception as e:  # noqa: BLE001
                fail("%s does not disassemble: %r" % (tag, e))
    glyf = font["glyf"]
    programs = 0
    for name in font.getGlyphOrder():
        g = glyf[name]
        if hasattr(g, "program") and g.program is not None:
            try:
                if g.program.getAssembly():
                    programs += 1
            except Exception as e:  # noqa: BLE001
                fail("glyph %s: program does not disassemble: %r" % (name, e))
    if "TSI1" in font:
        text = font["TSI1"].extraPrograms.get("cvt", "")
        if "ASCENDER_HEIGHT" not in text:
            fail("TSI1: no control value source text")
        if "TSI3" not in font or "TSI5" not in font:
            fail("hint source tables missing")
        else:
            font["TSI3"]
            font["TSI5"]
    print("glyph programs %d" % programs)
    face = freetype.Face(path)
    flags = freetype.FT_LOAD_DEFAULT | freetype.FT_LOAD_PEDANTIC | freetype.FT_LOAD_NO_AUTOHINT | freetype.FT_LOAD_NO_BITMAP
    sizes = [(p, p) for p in range(8, 73)] + [(12, 20), (30, 16), (9, 48)]
    for x, y in sizes:
        face.set_pixel_sizes(x, y)
        for g in range(face.num_glyphs):
            try:
                face.load_glyph(g, flags)
            except freetype.FT_Exception as e:
                fail("FreeType: glyph %d at %dx%d ppem: %s" % (g, x, y, e))
                break


def mono(face, ch, ppem):
    face.set_pixel_sizes(0, ppem)
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_NO_AUTOHINT)
    g = face.glyph
    b = g.bitmap
    px = set()
    for r in range(b.rows):
        for c in range(b.width):
            if b.buffer[r * b.pitch + c // 8] & (0x80 >> (c % 8)):
                px.add((g.bitmap_left + c, g.bitmap_top - 1 - r))
    return px, g.bitmap_top, g.bitmap_top - b.rows


def grey(face, ch, ppem):
    face.set_pixel_sizes(0, ppem)
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_HINTING)
    g = face.glyph
    b = g.bitmap
    cov = {}
    for r in range(b.rows):
        for c in range(b.width):
            v = b.buffer[r * b.pitch + c]
            if v:
                cov[(g.bitmap_left + c, g.bitmap_top - 1 - r)] = v / 255.0
    return cov


def runs(cells):
    """Lengths of the runs of consecutive numbers."""
    out = []
    last = None
    for v in sorted(cells):
        if last is not None and v == last + 1:
            out[-1] += 1
        else:
            out.append(1)
        last = v
    return out


def coverage_runs(values):
    """Sums of the runs of consecutive covered places (place -> coverage)."""
    out = []
    last = None
    for k in sorted(values):
        if last is not None and k == last + 1:
            out[-1] += values[k]
        else:
            out.append(values[k])
        last = k
    return [v for v in out if v > 0.2]


def quality(hinted, unhinted, autohinted):
    fh, fu, fa = freetype.Face(hinted), freetype.Face(unhinted), freetype.Face(autohinted)
    font = TTFont(unhinted)
    upem = font["head"].unitsPerEm
    cmap = font.getBestCmap()
    glyf = font["glyf"]

    def top(ch):
        return glyf[cmap[ord(ch)]].yMax

    cap, xh = top("H"), top("x")
    # Rows (fractions of the cap or x height) for stems, columns (fractions of the width)
    # for bars.
    stems = {"H": (0.25, cap), "I": (0.5, cap), "E": (0.25, cap), "L": (0.5, cap),
             "l": (0.5, xh), "n": (0.3, xh), "m": (0.3, xh), "u": (0.6, xh), "i": (0.3, xh)}
    bars = {"E": 0.75, "F": 0.4, "T": 0.15, "H": 0.5}
    stem_table, bar_table, height_table = [], [], []
    for ppem in range(9, 17):
        widths = {}
        for ch, (frac, h) in stems.items():
            px, _, _ = mono(fh, ch, ppem)
            y = int(frac * round(h * ppem / upem))
            row = [x for (x, yy) in px if yy == y]
            cov = grey(fu, ch, ppem)
            ref = coverage_runs({x: v for (x, yy), v in cov.items() if yy == y})
            got = runs(row)
            widths[ch] = got
            stem_table.append((ppem, ch, got, ["%.2f" % v for v in ref]))
            if not got or min(got) < 1:
                fail("%d ppem %s: no stem" % (ppem, ch))
            elif len(got) == len(ref):
                for w, r in zip(got, ref):
                    if abs(w - r) > 1.0:
                        fail("%d ppem %s: stem %d px for %.2f px" % (ppem, ch, w, r))
            else:
                fail("%d ppem %s: %d stems for %d" % (ppem, ch, len(got), len(ref)))
        for group in ("HIEL", "lnmui"):
            ws = set(w for ch in group for w in widths[ch])
            if len(ws) > 1:
                fail("%d ppem: stems of %s unequal: %s" % (ppem, group, {c: widths[c] for c in group}))
        bar_widths = {}
        for ch, frac in bars.items():
            px, _, _ = mono(fh, ch, ppem)
            xs = [x for (x, y) in px]
            cov = grey(fu, ch, ppem)
            cxs = [x for (x, y) in cov]
            if not xs or not cxs:
                fail("%d ppem %s: empty" % (ppem, ch))
                continue
            x = min(xs) + int(frac * (max(xs) - min(xs) + 1))
            col = [y for (xx, y) in px if xx == x]
            ref = coverage_runs({y: v for (xx, y), v in cov.items() if xx == x})
            got = runs(col)
            bar_widths[ch] = got
            bar_table.append((ppem, ch, got, ["%.2f" % v for v in ref]))
            if not got or min(got) < 1:
                fail("%d ppem %s: no bar" % (ppem, ch))
            elif len(got) == len(ref):
                for w, r in zip(got, ref):
                    if abs(w - r) > 1.0:
                        fail("%d ppem %s: bar %d px for %.2f px" % (ppem, ch, w, r))
            else:
                fail("%d ppem %s: %d bars for %d" % (ppem, ch, len(got), len(ref)))
        ws = set(w for v in bar_widths.values() for w in v)
        if len(ws) > 1:
            fail("%d ppem: bars unequal: %s" % (ppem, bar_widths))
        for ch in "HxzvwET":
            _, t, b = mono(fh, ch, ppem)
            _, ta, ba = mono(fa, ch, ppem)
            h = cap if ch in "HET" else xh
            expect = round(top(ch) * ppem / upem)
            height_table.append((ppem, ch, t, b, expect, ta, ba))
            if t != expect:
                fail("%d ppem %s: top row %d for %d" % (ppem, ch, t, expect))
            if abs(t - ta) > 1:
                fail("%d ppem %s: top row %d, autohinted %d" % (ppem, ch, t, ta))
            if ch in "HxzET" and b != 0:
                fail("%d ppem %s: baseline row %d" % (ppem, ch, b))
            del h
    round_table, round_stem_table = round_letters(fh, fu, fa, upem, xh, cap, stem_table)
    print("stems (ppem, glyph, hinted pixels, unhinted coverage)")
    for r in stem_table:
        print("  %2d %s %-12s %s" % (r[0], r[1], r[2], " ".join(r[3])))
    print("bars (ppem, glyph, hinted pixels, unhinted coverage)")
    for r in bar_table:
        print("  %2d %s %-12s %s" % (r[0], r[1], r[2], " ".join(r[3])))
    print("heights (ppem, glyph, top, bottom, expected top, autohinted top, bottom)")
    for r in height_table:
        print("  %2d %s %3d %3d %3d %3d %3d" % r)
    print("round letters (ppem, glyph, top, bottom, x-height row, autohinted top, bottom)")
    for r in round_table:
        print("  %2d %s %3d %3d %3d %3d %3d" % r)
    print("round stems (ppem, glyph, hinted pixels, unhinted coverage, autohinted pixels, n and H stems)")
    for r in round_stem_table:
        print("  %2d %s %-8s %-11s %-8s %s %s" % (r[0], r[1], r[2], " ".join(r[3]), r[4], r[5], r[6]))


def round_letters(fh, fu, fa, upem, xh, cap, stem_table):
    """The tops and bottoms of o e c s on the x-height and baseline rows, within one pixel
    of the autohinted font's; the round stems of o and O (across the middle row) at least
    one pixel, within one pixel of the unhinted coverage and of the stems of n and H."""
    rounds, round_stems = [], []
    straight = {(ppem, ch): got for (ppem, ch, got, _) in stem_table}
    for ppem in range(9, 17):
        row = round(xh * ppem / upem)
        for ch in "oecs":
            _, t, b = mono(fh, ch, ppem)
            _, ta, ba = mono(fa, ch, ppem)
            rounds.append((ppem, ch, t, b, row, ta, ba))
            if t != row:
                fail("%d ppem %s: top row %d, x-height row %d" % (ppem, ch, t, row))
            if b != 0:
                fail("%d ppem %s: bottom row %d, baseline row 0" % (ppem, ch, b))
            if abs(t - ta) > 1 or abs(b - ba) > 1:
                fail("%d ppem %s: rows %d..%d, autohinted %d..%d" % (ppem, ch, b, t, ba, ta))
        for ch, h in (("o", xh), ("O", cap)):
            y = round(h * ppem / upem) // 2
            px, _, _ = mono(fh, ch, ppem)
            got = runs([x for (x, yy) in px if yy == y])
            pa, _, _ = mono(fa, ch, ppem)
            auto = runs([x for (x, yy) in pa if yy == y])
            cov = grey(fu, ch, ppem)
            ref = coverage_runs({x: v for (x, yy), v in cov.items() if yy == y})
            n, H = straight.get((ppem, "n"), []), straight.get((ppem, "H"), [])
            round_stems.append((ppem, ch, got, ["%.2f" % v for v in ref], auto, n, H))
            if len(got) != 2 or min(got) < 1:
                fail("%d ppem %s: round stems %s" % (ppem, ch, got))
                continue
            if len(ref) == len(got):
                for w, r in zip(got, ref):
                    if abs(w - r) > 1.0:
                        fail("%d ppem %s: round stem %d px for %.2f px" % (ppem, ch, w, r))
            else:
                fail("%d ppem %s: %d round stems for %d" % (ppem, ch, len(got), len(ref)))
            for name, other in (("n", n), ("H", H)):
                if other and (max(got) > max(other) + 1 or min(got) < min(other) - 1):
                    fail("%d ppem %s: round stems %s, %s's %s" % (ppem, ch, got, name, other))
    return rounds, round_stems


def shape(path, text, *options):
    r = subprocess.run(["hb-shape", *options, "--output-format=text", path, text], capture_output=True, text=True)
    if r.returncode != 0:
        fail("hb-shape: " + r.stderr)
    return r.stdout.strip()


def kern(path, left, right, value):
    face = freetype.Face(path)
    # freetype-py takes the characters and looks their glyphs up itself.
    k = face.get_kerning(left, right, freetype.FT_KERNING_UNSCALED).x
    if k != value:
        fail("FreeType kerning %s %s: %d, not %d" % (left, right, k, value))
    font = TTFont(path)
    name = font.getBestCmap()[ord(left)]
    advance = font["hmtx"][name][0]
    # HarfBuzz shares the kerning between the two glyphs: the right glyph's place is the
    # left one's advance plus the right one's offset.
    out = shape(path, left + right, "--no-glyph-names")
    first, second = out.strip("[]").split("|")[:2]
    place = int(first.split("+")[1])
    if "@" in second:
        place += int(second.split("@")[1].split(",")[0])
    if place != advance + value:
        fail("hb-shape place of %s after %s: %d, not %d (%s)" % (right, left, place, advance + value, out))


def nokern(path):
    if "kern" in TTFont(path):
        fail("a kern table")


def vert(path, text, glyph):
    out = shape(path, text, "--direction=ttb", "--script=kana")
    names = [g.split("=")[0] for g in out.strip("[]").split("|")]
    if names != [glyph]:
        fail("hb-shape ttb %s: %s, not %s" % (text, out, glyph))
    font = TTFont(path)
    try:
        mort = font["mort"]
        xml = io.StringIO()
        from fontTools.misc import xmlWriter
        w = xmlWriter.XMLWriter(xml)
        mort.toXML(w, font)
    except Exception as e:  # noqa: BLE001
        fail("fontTools cannot decode mort: %r" % e)
    if "GSUB" not in font:
        fail("no GSUB")


def main():
    what = sys.argv[1]
    if what == "accept":
        accept(sys.argv[2])
    elif what == "quality":
        quality(*sys.argv[2:5])
    elif what == "kern":
        kern(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
    elif what == "nokern":
        nokern(sys.argv[2])
    elif what == "vert":
        vert(*sys.argv[2:5])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
