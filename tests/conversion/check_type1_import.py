#!/usr/bin/python3
"""Checks of the Type 1 import against fontTools (t1Lib) and Shapely.

    check_type1_import.py raw FONT DUMP BODY
        DUMP holds "raw <name> <n> k x y ..." lines: a glyph's points as the charstring
        interpreter built them, transformed by the font matrix times BODY. They must be
        fontTools' charstring drawn with a recording pen (accented characters expanded)
        through the same matrix: 12 at a moveTo, 13 a lineTo, 14 14 15 a curveTo, and a
        closing point of kind 13 where a closed contour does not end on its start.
    check_type1_import.py outlines FONT AFM CHA DUMP BODY MAX_AREA_PERCENT ALLOWED_PERCENT [STEP]
        DUMP as for check_truetype_import.py. Characters are numbered by the PSName column
        (KorrinNum), else by the UNINum of the code point the name stands for, names
        outside the table counting up from the largest KorrinNum in font order. The advance must be the AFM's WX * BODY / 1000 (truncated) and the
        filled regions within MAX_AREA_PERCENT per cent of the glyph's area; exit 1 when
        more than ALLOWED_PERCENT per cent fail. With STEP only every STEP-th character.
    check_type1_import.py kfm FONT KFM BODY
        The KFM holds the font's FontName, FamilyName, Version and Bodysize.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_truetype_import import number, read_cha, region, sample  # noqa: E402
from fontTools.pens.recordingPen import DecomposingRecordingPen  # noqa: E402
from fontTools.t1Lib import T1Font  # noqa: E402


def load(path):
    f = T1Font(path)
    f.parse()
    return f


def matrix(font, body):
    m = [v * body for v in font.font["FontMatrix"]]
    return lambda p: (math.floor(m[0] * p[0] + m[2] * p[1] + m[4] + 0.5),
                      math.floor(m[1] * p[0] + m[3] * p[1] + m[5] + 0.5))


def expected_points(ops, tr):
    out = []
    contour = []
    closed = False

    def flush(close):
        if not contour:
            return
        if close:
            if len(contour) >= 2 or True:
                if (contour[-1][1], contour[-1][2]) != (contour[0][1], contour[0][2]):
                    contour.append((13, contour[0][1], contour[0][2]))
                out.extend(contour)
        contour.clear()

    for op, args in ops:
        if op == "moveTo":
            flush(len(contour) >= 3)
            x, y = tr(args[0])
            contour.append((12, x, y))
        elif op == "lineTo":
            x, y = tr(args[0])
            if (x, y) != (contour[-1][1], contour[-1][2]) or True:
                contour.append((13, x, y))
        elif op == "curveTo":
            for i, a in enumerate(args):
                x, y = tr(a)
                contour.append((15 if i == len(args) - 1 else 14, x, y))
        elif op == "closePath":
            flush(True)
        elif op == "endPath":
            contour.clear()
    return out


def dedupe(points):
    """Zero-length lines drop out on one side: compare without repeated line points."""
    out = []
    for p in points:
        if out and p[0] == 13 and (p[1], p[2]) == (out[-1][1], out[-1][2]):
            continue
        out.append(p)
    return out


def raw(font_path, dump, body):
    font = load(font_path)
    gs = font.getGlyphSet()
    tr = matrix(font, body)
    bad = checked = 0
    for line in open(dump):
        p = line.split()
        if not p or p[0] != "raw":
            continue
        name, n = p[1], int(p[2])
        v = list(map(int, p[3:3 + 3 * n]))
        got = dedupe([(v[3 * i], v[3 * i + 1], v[3 * i + 2]) for i in range(n)])
        pen = DecomposingRecordingPen(gs)
        gs[name].draw(pen)
        want = dedupe(expected_points(pen.value, tr))
        checked += 1
        ok = len(want) == len(got) and all(a[0] == b[0] and abs(a[1] - b[1]) <= 1 and abs(a[2] - b[2]) <= 1
                                           for a, b in zip(want, got))
        if not ok:
            bad += 1
            if bad <= 5:
                print("glyph %s: %d points, fontTools %d" % (name, len(got), len(want)))
                for a, b in list(zip(got, want))[:400]:
                    if a != b:
                        print("  first difference: got %s, fontTools %s" % (a, b))
                        break
    print("checked %d glyphs, %d differ" % (checked, bad))
    return 1 if bad or checked == 0 else 0


def afm_widths(path):
    widths = {}
    for line in open(path, encoding="latin-1"):
        if not line.startswith("C "):
            continue
        parts = [s.strip().split() for s in line.split(";")]
        d = {q[0]: q[1:] for q in parts if q}
        if "N" in d and "WX" in d:
            widths[d["N"][0]] = float(d["WX"][0])
    return widths


def name_code(name, table_names):
    """The code point a glyph name stands for: uniXXXX, uXXXX to uXXXXXX, or a name of
    Adobe's glyph list with one code that the layout table does not use."""
    import re
    from fontTools import agl
    if "." in name:
        return None
    m = re.fullmatch(r"uni([0-9A-F]{4})", name) or re.fullmatch(r"u([0-9A-F]{4,6})", name)
    if m:
        v = int(m.group(1), 16)
        return v if v <= 0x10FFFF and not 0xD800 <= v <= 0xDFFF else None
    if name in COMMA_ACCENTS and name not in table_names:
        return COMMA_ACCENTS[name]
    codes = agl.LEGACY_AGL2UV.get(name)
    return codes[0] if codes and len(codes) == 1 and name not in table_names else None


# The legacy glyph list gives these the cedilla letters' codes; they are the comma-below
# letters (as in the glyph list for new fonts).
COMMA_ACCENTS = {"Tcommaaccent": 0x021A, "tcommaaccent": 0x021B}


def outlines(font_path, afm_path, cha_path, dump, body, max_area, allowed, step=1):
    font = load(font_path)
    gs = font.getGlyphSet()
    m = font.font["FontMatrix"]
    rows = read_cha(cha_path)
    by_name, by_code = {}, {}
    largest = 0
    for r in rows:
        k = number(r.get("KorrinNum", "") or "")
        if k is None:
            continue
        largest = max(largest, k)
        if r.get("PSName"):
            by_name.setdefault(r["PSName"], k)
        u = r.get("UNINum", "") or ""
        if u.startswith("x"):
            by_code.setdefault(int(u[1:], 16), k)
    by_number = {}
    nxt = largest
    for name in font.font["CharStrings"].keys():
        if name.startswith("."):
            continue
        # by name; else on the row of the code point the name stands for; a number once
        # given is not given again
        k = by_name.get(name)
        if k is None or k in by_number:
            code = name_code(name, by_name)
            k = by_code.get(code) if code else None
        if k is None or k in by_number:
            nxt += 1
            k = nxt
        by_number.setdefault(k, name)
    widths = afm_widths(afm_path)
    chars, cur = [], None
    for line in open(dump):
        p = line.split()
        if not p:
            continue
        if p[0] == "char":
            cur = {"n": int(p[1]), "adv": float(p[2]), "rings": []}
            chars.append(cur)
        elif p[0] == "poly":
            n = int(p[1])
            v = list(map(float, p[2:2 + 2 * n]))
            cur["rings"].append([(v[2 * i], v[2 * i + 1]) for i in range(n)])
    bad, compared, worst = [], 0, 0.0
    s = body * m[0]
    for c in chars[::step]:
        name = by_number.get(c["n"])
        if name is None or name not in gs:
            bad.append((c["n"], "?", "no glyph of that number"))
            continue
        compared += 1
        if name in widths:
            adv = int(widths[name] * body / 1000)
            if abs(c["adv"] - adv) > 1:
                bad.append((c["n"], name, "advance %.2f, AFM %.2f" % (c["adv"], adv)))
                continue
        pen = DecomposingRecordingPen(gs)
        gs[name].draw(pen)
        want = region(sample(pen.value, s))
        got = region(c["rings"])
        if want is None and got is None:
            continue
        if want is None or got is None:
            other = want if want is not None else got
            if other.area > (body / 100.0) ** 2:
                bad.append((c["n"], name, "one side empty, other area %.0f" % other.area))
            continue
        area = max(want.area, 1.0)
        pct = 100.0 * want.symmetric_difference(got).area / area
        allowance = max(max_area, 100.0 * 0.5 * want.length / area)
        worst = max(worst, pct)
        if pct > allowance:
            bad.append((c["n"], name, "area off by %.3f%%" % pct))
    for b in bad[:30]:
        print("char %d (%s): %s" % b)
    print("compared %d of %d characters, %d off (worst %.3f%%)" % (compared, len(chars), len(bad), worst))
    if compared == 0 or 100.0 * len(bad) / compared > allowed:
        return 1
    return 0


def kfm(font_path, kfm_path, body):
    font = load(font_path)
    info = font.font["FontInfo"]
    text = open(kfm_path, encoding="latin-1").read().splitlines()
    want = ["FontName " + font.font["FontName"], "FamilyName " + info["FamilyName"], "Version " + info["version"],
            "Bodysize %d" % body]
    missing = [w for w in want if w not in text]
    for w in missing:
        print("missing line: %r" % w)
    return 1 if missing else 0


def main(argv):
    if argv[1] == "raw":
        return raw(argv[2], argv[3], int(argv[4]))
    if argv[1] == "outlines":
        return outlines(argv[2], argv[3], argv[4], argv[5], int(argv[6]), float(argv[7]), float(argv[8]),
                        int(argv[9]) if len(argv) > 9 else 1)
    if argv[1] == "kfm":
        return kfm(argv[2], argv[3], int(argv[4]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
