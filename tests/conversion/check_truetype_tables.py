#!/usr/bin/python3
"""Outside checks of the TrueType run's table images (fontTools, ots-sanitize).

    check_truetype_tables.py codes FONT OUT
        OUT: one line "glyph <name> <unicode or -1> <Mac Roman code or -1> <advance> <lsb>"
        a glyph of FONT (its best Unicode cmap, Mac Roman from Python's codec).
    check_truetype_tables.py build SOURCE DIR OUTFONT
        DIR holds order.txt ("<index> <name>" for every named glyph, "count <n>",
        "hmetrics <n>"), post.bin, hmtx.bin, cmap.bin, expect.txt ("<platform> <encoding>
        <code> <name>": the glyph that code must reach) and optionally outlines.txt (the
        converted glyphs: "glyph <name>", then "contour" lines of "x y on" triples, "end").
        Builds OUTFONT with fontTools (glyf, head, hhea, maxp, OS/2, name from fontTools;
        post, hmtx and cmap ours, byte for byte), runs ots-sanitize on it, decompiles it and
        compares every expected code and every glyph name. Glyphs without outlines.txt
        come from SOURCE by name (empty when it has none).
    check_truetype_tables.py codecs FILE
        FILE: lines "cp1252 <byte> <unicode>" and "sjis <code> <unicode>"; compares them
        with Python's cp1252 and shift_jis codecs (a code the codec cannot decode must map
        to itself for cp1252 and to U+FFFD for Shift-JIS).
    check_truetype_tables.py gsub SOURCE TABLE OUTFONT
        TABLE: our GSUB image. Prints fontTools' decoding of it (scripts, features,
        lookups and their substitutions by glyph index, extensions named), puts it byte
        for byte into a copy of SOURCE as OUTFONT and runs ots-sanitize on that.
Exit status 0 when everything agrees; the first differences are printed.
"""
import io
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.sfnt import SFNTWriter


def codes(font_path, out_path):
    font = TTFont(font_path)
    cmap = font.getBestCmap() or {}
    by_name = {}
    for code, name in sorted(cmap.items()):
        by_name.setdefault(name, code)
    hmtx = font["hmtx"].metrics
    with open(out_path, "w") as out:
        for name in font.getGlyphOrder():
            u = by_name.get(name, -1)
            mac = -1
            if u >= 0:
                try:
                    b = chr(u).encode("mac_roman")
                    if len(b) == 1:
                        mac = b[0]
                except UnicodeEncodeError:
                    pass
            adv, lsb = hmtx.get(name, (0, 0))
            out.write("glyph %s %d %d %d %d\n" % (name, u, mac, adv, lsb))
    return 0


def read_outlines(path):
    glyphs = {}
    cur = None
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "glyph":
                cur = []
                glyphs[p[1]] = cur
            elif p[0] == "contour":
                v = p[1:]
                cur.append([(float(v[i]), float(v[i + 1]), int(v[i + 2])) for i in range(0, len(v), 3)])
    return glyphs


def draw_points(pen, contours):
    for c in contours:
        if len(c) < 2:
            continue
        # TrueType contours start on an on-curve point.
        start = next((i for i, p in enumerate(c) if p[2]), None)
        if start is None:
            continue
        c = c[start:] + c[:start]
        pen.moveTo((round(c[0][0]), round(c[0][1])))
        off = []
        for x, y, on in c[1:] + [c[0]]:
            pt = (round(x), round(y))
            if on:
                if off:
                    pen.qCurveTo(*off, pt)
                    off = []
                else:
                    pen.lineTo(pt)
            else:
                off.append(pt)
        pen.closePath()


def build(source_path, folder, out_path):
    order = {}
    count = 0
    hmetrics = 0
    with open(folder + "/order.txt") as f:
        for line in f:
            p = line.split()
            if p[0] == "count":
                count = int(p[1])
            elif p[0] == "hmetrics":
                hmetrics = int(p[1])
            else:
                order[int(p[0])] = p[1] if len(p) > 1 else ""
    names = []
    used = set()
    for i in range(count):
        n = order.get(i, "")
        if i == 0:
            n = ".notdef"
        if not n or n in used:
            n = "gap%d" % i
        used.add(n)
        names.append(n)
    outlines = None
    try:
        outlines = read_outlines(folder + "/outlines.txt")
    except FileNotFoundError:
        pass
    source = TTFont(source_path)
    src_glyphs = source.getGlyphSet()
    glyphs = {}
    for n in names:
        pen = TTGlyphPen(None)
        if outlines is not None and n in outlines:
            draw_points(pen, outlines[n])
        elif outlines is None and n in src_glyphs:
            rec = DecomposingRecordingPen(src_glyphs)
            src_glyphs[n].draw(rec)
            rec.replay(pen)
        glyphs[n] = pen.glyph()
    fb = FontBuilder(1000 if "head" not in source else source["head"].unitsPerEm, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (500, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Korrin Test", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    buf = io.BytesIO()
    fb.font.save(buf)
    built = TTFont(io.BytesIO(buf.getvalue()))
    ours = {}
    for tag in ("post", "hmtx", "cmap"):
        with open("%s/%s.bin" % (folder, tag), "rb") as f:
            ours[tag] = f.read()
    out = open(out_path, "wb")
    tags = sorted(set(built.reader.keys()) | set(ours))
    writer = SFNTWriter(out, len(tags), flavor=None)
    for tag in tags:
        if tag in ours:
            data = ours[tag]
        else:
            data = built.reader[tag]
            if tag == "hhea":
                data = data[:34] + hmetrics.to_bytes(2, "big") + data[36:]
        writer[tag] = data
    writer.close()
    out.close()

    failures = []
    ots = subprocess.run(["ots-sanitize", out_path], capture_output=True, text=True)
    if ots.returncode != 0:
        failures.append("ots-sanitize: %s %s" % (ots.stdout.strip(), ots.stderr.strip()))
    font = TTFont(out_path)
    order_back = font.getGlyphOrder()
    for i, n in order.items():
        if i > 0 and n and order_back[i] != n:
            failures.append("glyph %d is named %s, not %s" % (i, order_back[i], n))
    tables = {(t.platformID, t.platEncID): t for t in font["cmap"].tables}
    with open(folder + "/expect.txt") as f:
        for line in f:
            plat, enc, code, name = line.split()
            t = tables.get((int(plat), int(enc)))
            if t is None:
                failures.append("no cmap subtable %s %s" % (plat, enc))
                continue
            got = t.cmap.get(int(code))
            if got != name:
                failures.append("(%s,%s) code %s: %s, not %s" % (plat, enc, code, got, name))
    for f_ in failures[:30]:
        print(f_)
    print("%d glyphs, %d subtables, %d failures" % (len(order_back), len(tables), len(failures)))
    return 1 if failures else 0


def codecs(path):
    bad = []
    with open(path) as f:
        for line in f:
            kind, code, ours = line.split()
            code, ours = int(code), int(ours)
            if kind == "cp1252":
                try:
                    want = ord(bytes([code]).decode("cp1252"))
                except UnicodeDecodeError:
                    want = code
            else:
                b = bytes([code]) if code < 0x100 else bytes([code >> 8, code & 0xFF])
                s = b.decode("shift_jis", "replace")
                want = ord(s) if len(s) == 1 else 0xFFFD
            if want != ours:
                bad.append("%s %04X: ours U+%04X, Python U+%04X" % (kind, code, ours, want))
    for b in bad[:30]:
        print(b)
    print("%d differences" % len(bad))
    return 1 if bad else 0


def gsub(source_path, table_path, out_path):
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables.DefaultTable import DefaultTable
    data = open(table_path, "rb").read()
    font = TTFont(source_path)
    t = newTable("GSUB")
    t.decompile(data, font)
    g = t.table
    gid = font.getGlyphID
    for r in g.ScriptList.ScriptRecord:
        print("script %s default %s languages %s" % (r.ScriptTag, list(r.Script.DefaultLangSys.FeatureIndex),
                                                    [x.LangSysTag for x in r.Script.LangSysRecord]))
    for r in g.FeatureList.FeatureRecord:
        print("feature %s %s" % (r.FeatureTag, list(r.Feature.LookupListIndex)))
    for k, lookup in enumerate(g.LookupList.Lookup):
        print("lookup %d type %d flag %d" % (k, lookup.LookupType, lookup.LookupFlag))
        for st in lookup.SubTable:
            if lookup.LookupType == 7:
                print("  extension of type %d" % st.ExtensionLookupType)
                st = st.ExtSubTable
            if hasattr(st, "mapping"):
                print("  single " + " ".join("%d>%d" % (gid(a), gid(b)) for a, b in sorted(st.mapping.items(), key=lambda i: gid(i[0]))))
            elif hasattr(st, "alternates"):
                print("  alternate " + " ".join("%d>%s" % (gid(a), ",".join(str(gid(x)) for x in b))
                                                for a, b in sorted(st.alternates.items(), key=lambda i: gid(i[0]))))
            elif hasattr(st, "ligatures"):
                print("  ligature " + " ".join("%d+%s>%d" % (gid(a), "+".join(str(gid(c)) for c in l.Component), gid(l.LigGlyph))
                                               for a, ls in sorted(st.ligatures.items(), key=lambda i: gid(i[0])) for l in ls))
            else:
                print("  unknown subtable")
    raw = DefaultTable("GSUB")
    raw.data = data
    font["GSUB"] = raw
    font.save(out_path)
    if open(out_path, "rb").read().find(data) < 0:
        print("the table was not kept byte for byte")
        return 1
    r = subprocess.run(["ots-sanitize", out_path, "/dev/null"], capture_output=True, text=True)
    if r.returncode != 0:
        print("ots-sanitize: " + r.stdout + r.stderr)
        return 1
    return 0


def main():
    if sys.argv[1] == "gsub":
        return gsub(sys.argv[2], sys.argv[3], sys.argv[4])
    if sys.argv[1] == "codes":
        return codes(sys.argv[2], sys.argv[3])
    if sys.argv[1] == "build":
        return build(sys.argv[2], sys.argv[3], sys.argv[4])
    if sys.argv[1] == "codecs":
        return codecs(sys.argv[2])
    return 2


if __name__ == "__main__":
    sys.exit(main())
