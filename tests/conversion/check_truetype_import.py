#!/usr/bin/python3
"""Checks of the TrueType and CFF imports against fontTools and Shapely.

    check_truetype_import.py outlines FONT CHA DUMP BODY MAX_AREA_PERCENT ALLOWED_PERCENT
        DUMP holds "char <number> <advance>" lines, each followed by "poly <n> x y ..."
        lines (the imported outline, absolute coordinates). Each character whose layout
        row names a Unicode value (TrueType) or a PostScript name (CFF) is compared with
        the font's glyph drawn by fontTools (composites flattened) times BODY/unitsPerEm:
        the advance within 0.5 and the filled regions (even-odd) within MAX_AREA_PERCENT
        per cent of the glyph's area. Exit 1 when more than ALLOWED_PERCENT per cent fail.
    check_truetype_import.py raw FONT DUMP SCALE
        DUMP holds "raw <glyph> <n> k x y ..." lines: the BE points made from a glyph's
        quadratic outline before any correction; they must equal fontTools' flattened
        coordinates raised to cubics by the 2/3 rule (times SCALE).
    check_truetype_import.py kfm FONT KFM BODY
        The KFM values against fontTools' head, OS/2, hhea, post and name tables.
    check_truetype_import.py strip FONT OUT TAG   a copy of FONT without table TAG
    check_truetype_import.py underline FONT OUT POST_POS POST_THICK CFF_POS CFF_THICK
        a copy of an OpenType CFF font whose post table and CFF Top DICT give the
        underline as given (post: the top of the stroke; CFF: its middle).
    check_truetype_import.py addkern FONT OUT     a copy with a format-0 kern table;
        prints the pairs as "KPX <left unicode> <right unicode> <value>" lines.
    check_truetype_import.py gposkern FONT TFM
        The TFM's KPX lines (glyph names, or UNIxxxx) against the pairs of the font's GPOS 'kern'
        feature (XAdvance of the first glyph; the first subtable of a lookup that covers
        a pair decides it, lookups add up), over the glyphs with a BMP character code.
        Prints the pair count; exit 1 on any difference.
"""
import sys
from functools import reduce

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont


def read_cha(path):
    rows = []
    header = None
    started = False
    for line in open(path, encoding="latin-1"):
        if line[:1] in "cC" or not line.strip():
            continue
        if "Starttable" in line:
            started = True
            continue
        if "Endtable" in line:
            break
        if not started or ";" not in line:
            continue
        fields = line.rstrip("\n").split(";")
        if header is None:
            header = fields
            continue
        rows.append(dict(zip(header, fields)))
    return rows


def number(v):
    v = v.strip()
    if not v:
        return None
    return int(v[1:], 16) if v[0] in "xX" else int(v)


def sample(ops, scale, steps=16):
    rings, cur = [], []
    last = (0, 0)
    for op, args in ops:
        if op == "moveTo":
            if cur:
                rings.append(cur)
            last = args[0]
            cur = [last]
        elif op == "lineTo":
            last = args[0]
            cur.append(last)
        elif op == "curveTo":
            p0 = last
            for i in range(0, len(args), 3):
                c1, c2, p3 = args[i:i + 3]
                for s in range(1, steps + 1):
                    t = s / steps
                    u = 1 - t
                    cur.append((u**3 * p0[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t**3 * p3[0],
                                u**3 * p0[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t**3 * p3[1]))
                p0 = p3
            last = p0
        elif op == "qCurveTo":
            pts = list(args)
            if pts[-1] is None:  # a contour of off-curve points only
                pts = pts[:-1]
                start = ((pts[-1][0] + pts[0][0]) / 2, (pts[-1][1] + pts[0][1]) / 2)
                cur = [start]
                last = start
                pts = pts + [start]
            p0 = last
            offs, end = pts[:-1], pts[-1]
            for i, q in enumerate(offs):
                p2 = end if i == len(offs) - 1 else ((q[0] + offs[i + 1][0]) / 2, (q[1] + offs[i + 1][1]) / 2)
                for s in range(1, steps + 1):
                    t = s / steps
                    u = 1 - t
                    cur.append((u * u * p0[0] + 2 * u * t * q[0] + t * t * p2[0],
                                u * u * p0[1] + 2 * u * t * q[1] + t * t * p2[1]))
                p0 = p2
            last = end
        elif op in ("closePath", "endPath"):
            if cur:
                rings.append(cur)
            cur = []
    if cur:
        rings.append(cur)
    return [[(x * scale, y * scale) for x, y in r] for r in rings]


def region(rings):
    from shapely.geometry import Polygon
    from shapely.validation import make_valid
    polys = []
    for r in rings:
        if len(r) < 3:
            continue
        p = make_valid(Polygon(r))
        if not p.is_empty:
            polys.append(p)
    if not polys:
        return None
    return reduce(lambda a, b: a.symmetric_difference(b), polys)


def format4_codes(font):
    """The code of every glyph in the first format-4 cmap subtable, found the way the
    import looks it up: segments with an idDelta first, then the glyph index array."""
    import struct
    data = font.reader["cmap"]
    n = struct.unpack(">H", data[2:4])[0]
    sub = None
    for i in range(n):
        off = struct.unpack(">I", data[4 + 8 * i + 4:4 + 8 * i + 8])[0]
        if struct.unpack(">H", data[off:off + 2])[0] == 4:
            sub = off
            break
    if sub is None:
        return {}
    length = struct.unpack(">H", data[sub + 2:sub + 4])[0]
    words = struct.unpack(">%dH" % ((length - 6) // 2), data[sub + 6:sub + length - (length % 2)])
    seg = words[0] // 2
    end = words[4:4 + seg]
    start = words[5 + seg:5 + 2 * seg]
    delta = words[5 + 2 * seg:5 + 3 * seg]
    rng = words[5 + 3 * seg:5 + 4 * seg]
    array = words[5 + 4 * seg:]

    def code(g):
        for i in range(seg):
            if delta[i]:
                c = (g - delta[i]) & 0xFFFF
                if start[i] <= c <= end[i]:
                    return c
        for pos, v in enumerate(array):
            if v == g:
                for j in range(seg):
                    if rng[j]:
                        s0 = j + rng[j] // 2 - seg
                        if s0 <= pos <= s0 + end[j] - start[j]:
                            return pos + start[j] - s0
                return 0
        return 0
    return {g: code(g) for g in range(len(font.getGlyphOrder()))}


RESERVED = {108, 304, 316, 324, 510, 584, 596, 701, 751, 1154, 1155, 1426}


def numbering(font, rows, cff):
    """Character number to glyph name, as the import numbers the glyphs."""
    order = font.getGlyphOrder()
    korrin = [number(r.get("KorrinNum", "")) for r in rows]
    largest = max(k for k in korrin if k is not None)
    out = {}
    if cff:
        # by the glyph's code point (the lowest the character map gives it), then by its
        # name, each only while that number is free
        by_name, by_code = {}, {}
        for r, k in zip(rows, korrin):
            if k is not None and r.get("PSName"):
                by_name.setdefault(r["PSName"], k)
            u = number(r.get("UNINum", "") or "")
            if k is not None and u is not None:
                by_code.setdefault(u, k)
        code_of = {}
        for code, name in font.getBestCmap().items():
            code_of[name] = min(code, code_of.get(name, code))
        running = largest + 1
        reserve = largest + 1 + len(order) + 11
        for name in order:
            k = by_code.get(code_of.get(name))
            if k is None or k in out:
                k = by_name.get(name)
            if k is None or k in out:
                if name == ".notdef":
                    k = reserve
                else:
                    k = running
                    running += 1
                while k in RESERVED:
                    k = running
                    running += 1
            out[k] = name
        return out
    by_uni = {}
    for r, k in zip(rows, korrin):
        u = number(r.get("UNINum", "") or "")
        if k is not None and u is not None:
            by_uni.setdefault(u, k)
    codes = format4_codes(font)
    nxt = largest
    for g, name in enumerate(order):
        u = codes.get(g, 0)
        if u != 0 and u in by_uni:
            k = by_uni[u]
        else:
            nxt += 1
            k = nxt
        if k <= 65534:
            out[k] = name
    return out


def outlines(font_path, cha_path, dump, body, max_area, allowed):
    font = TTFont(font_path)
    gs = font.getGlyphSet()
    upem = font["head"].unitsPerEm
    s = body / upem
    cff = "CFF " in font
    by_number = numbering(font, read_cha(cha_path), cff)
    chars = []
    cur = None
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
    for c in chars:
        name = by_number.get(c["n"])
        if name is None or name not in gs:
            continue
        compared += 1
        adv = font["hmtx"][name][0] * s
        if abs(c["adv"] - adv) > 0.5 + 1e-6:
            bad.append((c["n"], name, "advance %.2f, font %.2f" % (c["adv"], adv)))
            continue
        pen = DecomposingRecordingPen(gs)
        if cff:
            gs[name].draw(pen)
        else:
            # the glyph's own coordinates (a glyph set would move it to its hmtx lsb)
            font["glyf"][name].draw(pen, font["glyf"])
        want = region(sample(pen.value, s))
        got = region(c["rings"])
        if want is None and got is None:
            continue
        if want is None or got is None:
            # an outline of no area on one side only
            other = want if want is not None else got
            if other.area > (body / 100.0) ** 2:
                bad.append((c["n"], name, "one side empty, other area %.0f" % other.area))
            continue
        area = max(want.area, 1.0)
        diff = want.symmetric_difference(got).area
        pct = 100.0 * diff / area
        # the record keeps whole units: a strip of half a unit along the outline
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


def raw(font_path, dump, scale):
    font = TTFont(font_path)
    glyf = font["glyf"]
    order = font.getGlyphOrder()
    bad = checked = 0
    for line in open(dump):
        p = line.split()
        if not p or p[0] != "raw":
            continue
        g, n = int(p[1]), int(p[2])
        vals = list(map(float, p[3:3 + 3 * n]))
        got = [(int(vals[3 * i]), vals[3 * i + 1], vals[3 * i + 2]) for i in range(n)]
        coords, ends, flags = glyf[order[g]].getCoordinates(glyf)
        want = []
        start = 0
        for e in ends:
            pts = [(coords[i][0], coords[i][1], bool(flags[i] & 1)) for i in range(start, e + 1)]
            start = e + 1
            m = len(pts)
            if m == 0:
                continue
            if pts[0][2] or m == 1:
                st = (pts[0][0], pts[0][1], True)
                seq = pts[1:]
            elif not pts[1][2]:
                st = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2, True)
                seq = pts[1:] + [pts[0]]
            else:
                st = pts[1]
                seq = pts[2:] + [pts[0]]
            seq = seq + [st]
            want.append((12, st[0], st[1]))
            prev = st
            for i, q in enumerate(seq):
                if q[2]:
                    want.append((13 if prev[2] else 15, q[0], q[1]))
                else:
                    p0 = prev if prev[2] else ((prev[0] + q[0]) / 2, (prev[1] + q[1]) / 2, True)
                    nx = seq[i + 1] if i + 1 < len(seq) else seq[0]
                    p2 = nx if nx[2] else ((q[0] + nx[0]) / 2, (q[1] + nx[1]) / 2, True)
                    t = 0.6666667
                    cross = (q[0] - p0[0]) * (p2[1] - p0[1]) - (q[1] - p0[1]) * (p2[0] - p0[0])
                    if cross == 0:
                        mx, my = (p0[0] + p2[0]) / 2, (p0[1] + p2[1]) / 2
                        want += [(14, mx, my), (14, mx, my)]
                    else:
                        want.append((14, p0[0] + t * (q[0] - p0[0]), p0[1] + t * (q[1] - p0[1])))
                        want.append((14, p2[0] + t * (q[0] - p2[0]), p2[1] + t * (q[1] - p2[1])))
                    if not nx[2]:
                        want.append((15, p2[0], p2[1]))
                prev = q
        checked += 1
        ok = len(want) == len(got) and all(
            a[0] == b[0] and abs(a[1] * scale - b[1]) < 0.01 + 1e-4 * abs(b[1]) and
            abs(a[2] * scale - b[2]) < 0.01 + 1e-4 * abs(b[2]) for a, b in zip(want, got))
        if not ok:
            bad += 1
            if bad <= 10:
                print("glyph %d (%s): %d points, fontTools %d" % (g, order[g], len(got), len(want)))
    print("checked %d glyphs, %d differ" % (checked, bad))
    return 1 if bad or checked == 0 else 0


def rnd(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def kfm(font_path, kfm_path, body):
    font = TTFont(font_path)
    s = body / font["head"].unitsPerEm
    os2, hhea, post, head = font["OS/2"], font["hhea"], font["post"], font["head"]
    want = {
        # the middle of the stroke, as AFM files give it; the post table gives its top
        "Descender": rnd(os2.sTypoDescender * s),
        "UnderlinePosition": rnd((post.underlinePosition - post.underlineThickness / 2) * s),
        "UnderlineThickness": rnd(post.underlineThickness * s), "Bodysize": body, "MacStyle": head.macStyle,
        "FondAscender": rnd(os2.sTypoAscender * s), "FondDescender": rnd(os2.sTypoDescender * s),
        "FondLeading": rnd(os2.sTypoLineGap * s), "PCWeight": os2.usWeightClass // 100,
        "SubScript": rnd(os2.ySubscriptYOffset * s), "SubScriptSize": rnd(os2.ySubscriptYSize * s),
        "SubscriptXSize": rnd(os2.ySubscriptXSize * s), "SuperScript": rnd(os2.ySuperscriptYOffset * s),
        "SuperScriptSize": rnd(os2.ySuperscriptYSize * s), "SuperscriptXSize": rnd(os2.ySuperscriptXSize * s),
        "StrikeOutOffset": rnd(os2.yStrikeoutPosition * s), "StrikeOutWidth": rnd(os2.yStrikeoutSize * s),
        "InternalLeading": rnd(os2.sTypoLineGap * s), "ExternalLeading": rnd(os2.sTypoLineGap * s),
        "Slant": rnd(post.italicAngle * 65536 * 10 / 65535), "WidthClass": os2.usWidthClass,
        "TypoAscender": rnd(os2.sTypoAscender * s), "TypoDescender": rnd(os2.sTypoDescender * s),
        "TypoLineGap": rnd(os2.sTypoLineGap * s), "AscenderHHEA": rnd(hhea.ascent * s),
        "DescenderHHEA": rnd(hhea.descent * s), "LineGapHHEA": rnd(hhea.lineGap * s),
        "LowestRecPpem": head.lowestRecPPEM, "XavgCharWidth": rnd(os2.xAvgCharWidth * s),
        "WinAscent": rnd(os2.usWinAscent * s), "WinDescent": rnd(os2.usWinDescent * s), "FsType": os2.fsType,
        "Version": "%6.4f" % head.fontRevision,
    }
    names = font["name"]
    fam = names.getName(1, 3, 1, 1033)
    if fam is not None:
        want["FamilyName"] = "".join(ch if ord(ch) < 128 else " " for ch in fam.toUnicode())
    ps = names.getName(6, 3, 1, 1033)
    if ps is not None:
        want["FontName"] = ps.toUnicode()
    p = os2.panose
    want["Panose"] = " ".join(str(v) for v in (p.bFamilyType, p.bSerifStyle, p.bWeight, p.bProportion, p.bContrast,
                                                p.bStrokeVariation, p.bArmStyle, p.bLetterForm, p.bMidline, p.bXHeight))
    if "glyf" in font:
        cmap = font.getBestCmap()
        for key, code in (("CapHeight", 72), ("XHeight", 120), ("FigureSize", 53)):
            if code in cmap:
                g = font["glyf"][cmap[code]]
                want[key] = rnd(getattr(g, "yMax", 0) * s)
    got = {}
    for line in open(kfm_path):
        parts = line.rstrip("\n").split(" ", 1)
        if len(parts) == 2:
            got.setdefault(parts[0], parts[1])
    bad = 0
    for k, v in want.items():
        if str(got.get(k)) != str(v):
            print("%s: kfm %r, fontTools %r" % (k, got.get(k), v))
            bad += 1
    print("%d values checked, %d differ" % (len(want), bad))
    return 1 if bad else 0


def strip(font_path, out, tag):
    font = TTFont(font_path)
    del font[tag]
    font.save(out)
    return 0


def underline(font_path, out, post_pos, post_thick, cff_pos, cff_thick):
    font = TTFont(font_path)
    font["post"].underlinePosition, font["post"].underlineThickness = post_pos, post_thick
    top = font["CFF "].cff.topDictIndex[0]
    top.UnderlinePosition, top.UnderlineThickness = cff_pos, cff_thick
    font.save(out)
    back = TTFont(out)["CFF "].cff.topDictIndex[0]
    return 0 if (back.UnderlinePosition, back.UnderlineThickness) == (cff_pos, cff_thick) else 1


def addkern(font_path, out):
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    rev = {}
    for u, g in sorted(cmap.items()):
        rev.setdefault(g, u)
    pairs = {}
    letters = [cmap[c] for c in (0x41, 0x56, 0x54, 0x6F, 0x79, 0x2E)]
    v = -30
    for a in letters:
        for b in letters:
            pairs[(a, b)] = v
            v += 7
    st = KernTable_format_0()
    st.version, st.coverage, st.format = 0, 1, 0
    st.kernTable = pairs
    kern = newTable("kern")
    kern.version = 0
    kern.kernTables = [st]
    font["kern"] = kern
    font.save(out)
    for (a, b), val in sorted(pairs.items(), key=lambda p: (font.getGlyphID(p[0][0]), font.getGlyphID(p[0][1]))):
        print("KPX %d %d %d" % (rev[a], rev[b], val))
    return 0


def gpos_pairs(font):
    gpos = font["GPOS"].table
    wanted = sorted({i for r in gpos.FeatureList.FeatureRecord if r.FeatureTag == "kern"
                     for i in r.Feature.LookupListIndex})
    sums = {}
    for index in wanted:
        lookup = gpos.LookupList.Lookup[index]
        decided, whole = set(), set()
        for st in lookup.SubTable:
            if lookup.LookupType == 9:
                if st.ExtensionLookupType != 2:
                    continue
                st = st.ExtSubTable
            elif lookup.LookupType != 2:
                continue
            firsts = st.Coverage.glyphs
            if st.Format == 1:
                for first, ps in zip(firsts, st.PairSet):
                    for r in ps.PairValueRecord:
                        key = (first, r.SecondGlyph)
                        if first in whole or key in decided:
                            continue
                        decided.add(key)
                        v = getattr(r.Value1, "XAdvance", 0) or 0 if r.Value1 else 0
                        if v:
                            sums[key] = sums.get(key, 0) + v
            else:
                c1 = st.ClassDef1.classDefs
                members = {}
                for g, c in st.ClassDef2.classDefs.items():
                    if c:
                        members.setdefault(c, []).append(g)
                for first in firsts:
                    if first in whole:
                        continue
                    row = st.Class1Record[c1.get(first, 0)].Class2Record
                    for c, gs in members.items():
                        v = getattr(row[c].Value1, "XAdvance", 0) or 0 if row[c].Value1 else 0
                        for g in gs:
                            key = (first, g)
                            if key in decided:
                                continue
                            decided.add(key)
                            if v:
                                sums[key] = sums.get(key, 0) + v
                    whole.add(first)
    return {k: v for k, v in sums.items() if v}


def gposkern(font_path, tfm):
    font = TTFont(font_path)
    cmap = {u: g for u, g in font.getBestCmap().items() if u <= 0xFFFF}
    coded = set(cmap.values())
    order = set(font.getGlyphOrder())
    want = {k: v for k, v in gpos_pairs(font).items() if k[0] in coded and k[1] in coded}
    got = {}
    for line in open(tfm, encoding="latin-1"):
        f = line.split()
        if len(f) == 4 and f[0] == "KPX":
            # named through the layout table (PSName), or "UNIxxxx" without one
            key = tuple(cmap.get(int(n[3:], 16)) if n.startswith("UNI") and n not in order else n
                        for n in f[1:3])
            if key in got:
                print("pair twice:", line.strip())
                return 1
            got[key] = int(f[3])
    print("pairs", len(want), "tfm", len(got))
    if got != want:
        for k in sorted(set(want) | set(got), key=str)[:20]:
            if want.get(k) != got.get(k):
                print("differs", k, want.get(k), got.get(k))
        return 1
    return 0


def main():
    cmd = sys.argv[1]
    a = sys.argv[2:]
    if cmd == "outlines":
        return outlines(a[0], a[1], a[2], int(a[3]), float(a[4]), float(a[5]))
    if cmd == "raw":
        return raw(a[0], a[1], float(a[2]))
    if cmd == "kfm":
        return kfm(a[0], a[1], int(a[2]))
    if cmd == "strip":
        return strip(a[0], a[1], a[2])
    if cmd == "underline":
        return underline(a[0], a[1], *(int(v) for v in a[2:6]))
    if cmd == "addkern":
        return addkern(a[0], a[1])
    if cmd == "gposkern":
        return gposkern(a[0], a[1])
    return 2


if __name__ == "__main__":
    sys.exit(main())
