"""Checks Sarnet's character information and kerning run against outside tools.

  charinfo-tt PROBE FONT           every record of a TrueType font equals fontTools' values
  charinfo-t1 PROBE CHA DIR FIRST COUNT
                                   Latin Modern fonts: widths are the AFM's WX truncated,
                                   boxes within 1 unit of fontTools' ControlBoundsPen,
                                   codes the font's Encoding
  kern PROBE FONT                  kern_run on the font's kern pairs, twice; the kerned
                                   font loads in fontTools (checksums checked), passes
                                   ots-sanitize and gives every pair through FreeType
  kern-t1 PROBE PFB AFM CHA        kern_run on a Type 1 font with its AFM as kern pair file
  kana PROBE FONT                  a copy with U+306E mapped to O kerns in kana mode
"""
import glob
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kern_fixtures import kern_pairs, layout_rows, write_cha, write_krn  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

STANDARD_PAIRS = ["AV", "AT", "LT", "To", "Yo", "VA", "P."]
CLOCK = 1700000000
failures = []


def check(ok, text):
    if not ok:
        failures.append(text)
        print("FAIL:", text)


def run(args, stdin=None):
    r = subprocess.run(args, input=stdin, capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def standard_code(name):
    from fontTools.encodings.StandardEncoding import StandardEncoding
    return StandardEncoding.index(name) if name in StandardEncoding and name != ".notdef" else -1


def charinfo_tt(probe, path, work):
    font = TTFont(path)
    rows = layout_rows(font)
    cha = os.path.join(work, "layout.cha")
    write_cha(cha, rows)
    rc, out, err = run([probe, "charinfo", path, cha])
    lines = out.splitlines()
    check(rc == 0 and lines[0].startswith("status 0"), "charinfo status: " + lines[0] + err)
    glyf, hmtx = font["glyf"], font["hmtx"]
    order = font.getGlyphOrder()
    by_glyph = {g: (k, name, an) for k, name, u, an, qd, g in rows}
    expect_box = [32767, 32767, -32768, -32768]
    records = [l.split() for l in lines[1:]]
    check(len(records) == len(order), "record count %d, glyphs %d" % (len(records), len(order)))
    bad = 0
    for r in records:
        g = int(r[0])
        if g in by_glyph:
            k, name, an = by_glyph[g]
            gl = glyf[order[g]]
            adv, lsb = hmtx[order[g]]
            box = (gl.xMin, gl.yMin, gl.xMax, gl.yMax) if gl.numberOfContours != 0 and hasattr(gl, "xMin") else (0, 0, 0, 0)
            expect = [name, standard_code(name), int(an) if an else -1, k, lsb, lsb + box[2] - box[0], box[1], box[3], adv]
            for i in range(4):
                expect_box[i] = min(expect_box[i], box[i]) if i < 2 else max(expect_box[i], box[i])
        else:
            expect = ["-", -1, 0, 0, 0, 0, 0, 0, 0]
        got = [r[1]] + [int(v) for v in r[2:]]
        if got != expect:
            bad += 1
            if bad < 10:
                print("glyph %d: ours %s, expected %s" % (g, got, expect))
    check(bad == 0, "%d records differ in %s" % (bad, path))
    head = lines[0].split()
    check([int(v) for v in head[7:11]] == expect_box, "font box %s, expected %s" % (head[7:11], expect_box))
    check(int(head[5]) == font["head"].unitsPerEm, "units per em")


def afm_widths(path):
    """WX per glyph name of an AFM, read here: afmLib refuses fractional widths."""
    widths = {}
    for line in open(path, encoding="latin-1"):
        if not line.startswith("C "):
            continue
        fields = dict(f.strip().split(" ", 1) for f in line.split(";") if f.strip() and " " in f.strip())
        if "N" in fields and "WX" in fields:
            widths[fields["N"].strip()] = math.trunc(float(fields["WX"]))
    return widths


def charinfo_t1(probe, cha, directory, first, count):
    from fontTools.pens.boundsPen import ControlBoundsPen
    from fontTools.t1Lib import T1Font
    fonts = sorted(glob.glob(os.path.join(directory, "*.pfb")))[first:first + count]
    # Every second font of the shard (the Type 1 source check takes the others); every
    # font with KORRIN_FULL_FONTS=1.
    if os.environ.get("KORRIN_FULL_FONTS") != "1":
        fonts = fonts[1::2]
    afm_dir = directory.replace("/type1/", "/afm/")
    for pfb in fonts:
        rc, out, err = run([probe, "charinfo", pfb, cha])
        lines = out.splitlines()
        check(rc == 0 and lines and lines[0].startswith("status 0"), "%s: %s %s" % (pfb, lines[:1], err[-300:]))
        if not lines:
            continue
        t1 = T1Font(pfb)
        t1.parse()
        glyphs = t1.getGlyphSet()
        encoding = t1.font["Encoding"]
        code = {}
        for i, n in enumerate(encoding):
            if n and n != ".notdef" and n not in code:
                code[n] = i
        afm = os.path.join(afm_dir, os.path.basename(pfb)[:-4] + ".afm")
        widths = afm_widths(afm)
        bad = 0
        names = list(t1.font["CharStrings"].keys())
        records = [l.split() for l in lines[1:]]
        check(len(records) == len(names), "%s: %d records, %d charstrings" % (pfb, len(records), len(names)))
        for r in records:
            name = r[1]
            v = [int(x) for x in r[2:]]
            pen = ControlBoundsPen(glyphs)
            glyphs[name].draw(pen)
            box = pen.bounds or (0, 0, 0, 0)
            problems = []
            if v[0] != code.get(name, -1):
                problems.append("code %d, encoding %d" % (v[0], code.get(name, -1)))
            if name in widths and v[7] != widths[name]:
                problems.append("width %d, AFM %d" % (v[7], widths[name]))
            if pen.bounds and any(abs(a - b) > 1 for a, b in zip((v[3], v[5], v[4], v[6]), box)):
                problems.append("box %s, fontTools %s" % ((v[3], v[5], v[4], v[6]), box))
            if problems:
                bad += 1
                if bad < 5:
                    print(os.path.basename(pfb), name, "; ".join(problems))
        check(bad == 0, "%s: %d records differ" % (pfb, bad))


def parse_pairs(out):
    lines = out.splitlines()
    pairs = {}
    for l in lines[1:]:
        p = l.split()
        if len(p) == 3:
            pairs[(int(p[0]), int(p[1]))] = int(p[2])
    return lines[0], pairs


def sign_report(label, ours, theirs, keys):
    agree = sum(1 for k in theirs if k in ours and (ours[k] < 0) == (theirs[k] < 0))
    print("%s: %d of %d pairs agree in sign with the designers' values" % (label, agree, len(theirs)))
    for name, k in keys:
        check(ours.get(k, 0) < 0, "%s: pair %s has value %s" % (label, name, ours.get(k)))


def kern_tt(probe, path, work):
    font = TTFont(path)
    rows = layout_rows(font)
    cha, krn, out = (os.path.join(work, n) for n in ("layout.cha", "pairs.krn", "kerned.ttf"))
    write_cha(cha, rows)
    write_krn(krn, rows, kern_pairs(font))
    rc, text, err = run([probe, "kern", path, cha, krn, "0", out])
    head, ours = parse_pairs(text)
    check(rc == 0 and head.startswith("status 0"), "kern status: %s %s" % (head, err[-500:]))
    rc2, text2, _ = run([probe, "kern", path, cha, krn, "0"])
    check(text2.splitlines()[1:] == text.splitlines()[1:-1], "a second run gives another list")
    theirs = {(a, b): v for a, b, v in kern_pairs(font)}
    cmap = font.getBestCmap()
    gid = {n: i for i, n in enumerate(font.getGlyphOrder())}
    keys = [(p, (gid[cmap[ord(p[0])]], gid[cmap[ord(p[1])]])) for p in STANDARD_PAIRS]
    sign_report(os.path.basename(path), ours, theirs, keys)
    # The kerned font.
    kerned = TTFont(out, checkChecksums=2)
    kept = {k: v for k, v in ours.items() if k[0] and k[1]}
    tables = kerned["kern"].kernTables
    check(len(tables) == 1 and tables[0].format == 0 and tables[0].coverage == 1, "one format-0 subtable")
    got = {(gid[a], gid[b]): v for (a, b), v in tables[0].kernTable.items()}
    check(got == kept, "kern table pairs differ from the run's list")
    raw = kerned.reader["kern"]
    n = struct.unpack(">H", raw[10:12])[0]
    e = int(math.log2(n)) if n else 0
    check(struct.unpack(">HHHH", raw[10:18]) == (n, 6 * 2 ** e, e, 6 * (n - 2 ** e)), "search fields")
    check(struct.unpack(">HHHH", raw[0:4] + raw[4:8])[:4] == (0, 1, 0, 14 + 6 * n), "kern header")
    triples = [struct.unpack(">HHh", raw[18 + 6 * i:24 + 6 * i]) for i in range(n)]
    check(triples == sorted(triples), "pairs sorted by left, then right glyph")
    src = TTFont(path)
    for tag in src.reader.keys():
        if tag == "kern":
            continue
        a, b = src.reader[tag], kerned.reader[tag]
        if tag == "head":
            check(a[:8] + a[12:28] + a[36:] == b[:8] + b[12:28] + b[36:], "head differs beyond dates and adjustment")
            check(struct.unpack(">Q", b[28:36])[0] == CLOCK + 2082844800, "modified date")
        else:
            check(a == b, "table %s differs" % tag)
    check(sorted(src.reader.keys()) == sorted(kerned.reader.keys()), "table set")
    r = subprocess.run(["ots-sanitize", out, os.path.join(work, "sanitized.ttf")], capture_output=True, text=True)
    check(r.returncode == 0, "ots-sanitize: " + r.stdout + r.stderr)
    stdin = "".join("%d %d\n" % k for k in sorted(kept))
    rc, text, _ = run([probe, "ftkern", out], stdin)
    lines = text.splitlines()
    check(lines[0] == "has_kerning 1", "FreeType sees no kerning")
    ft = {(int(a), int(b)): int(v) for a, b, v, err in (l.split() for l in lines[1:]) if err == "0"}
    check(ft == kept, "FreeType's kerning differs in %d pairs" % sum(1 for k in kept if ft.get(k) != kept[k]))
    # KPXALL over a small layout: every glyph with every glyph, itself included.
    small = [r for r in rows if chr(r[2]) in "AVTo."]
    write_cha(cha, small)
    with open(krn, "w") as f:
        f.write("StartKernData\nStartKernPairs\nKPX A V\nKPXALL\nEndKernPairs\nEndKernData\n")
    rc, text, err = run([probe, "kern", path, cha, krn, "0"])
    head, pairs = parse_pairs(text)
    glyphs = sorted(r[5] for r in small)
    lines = [tuple(int(v) for v in l.split()[:2]) for l in text.splitlines()[1:]]
    check(rc == 0 and lines == [(a, b) for a in glyphs for b in glyphs], "KPXALL pairs: %s" % lines)


def kern_t1(probe, pfb, afm, cha):
    rc, text, err = run([probe, "kern", pfb, cha, afm, "0"])
    head, ours = parse_pairs(text)
    check(rc == 0 and head.startswith("status 0"), "kern status: %s %s" % (head, err[-500:]))
    rc, text2, _ = run([probe, "kern", pfb, cha, afm, "0"])
    check(text2 == text, "a second run gives another list")
    from fontTools.t1Lib import T1Font
    t1 = T1Font(pfb)
    t1.parse()
    index = {n: i for i, n in enumerate(t1.font["CharStrings"].keys())}
    theirs = {}
    for line in open(afm, encoding="latin-1"):
        p = line.split()
        if len(p) >= 4 and p[0] == "KPX" and p[1] in index and p[2] in index:
            theirs[(index[p[1]], index[p[2]])] = float(p[3])
    names = {"A": "A", "V": "V", "T": "T", "L": "L", "o": "o", "Y": "Y", "P": "P", ".": "period"}
    keys = [(p, (index[names[p[0]]], index[names[p[1]]])) for p in STANDARD_PAIRS]
    sign_report(os.path.basename(pfb), ours, theirs, keys)


def kana(probe, path, work):
    font = TTFont(path)
    o = font.getBestCmap()[ord("O")]
    for t in font["cmap"].tables:
        if t.isUnicode() and t.format in (4, 12):
            t.cmap[0x306E] = o
    copy = os.path.join(work, "kana.ttf")
    font.save(copy)
    font = TTFont(copy)
    rows = layout_rows(font, {0x306E: "uni306E"})
    cha, krn = os.path.join(work, "kana.cha"), os.path.join(work, "kana.krn")
    write_cha(cha, rows)
    gid = font.getGlyphID(o)
    with open(krn, "w") as f:
        f.write("StartKernData\nStartKernPairs\nKPX A uni306E 0\nKPX uni306E V 0\nKPX T uni306E 0\n"
                "EndKernPairs\nEndKernData\n")
    rc, text, err = run([probe, "kana", copy, cha, krn])
    lines = text.splitlines()
    print(lines[0])
    f = lines[0].split()
    check(rc == 0 and f[1] == "0", "kana status: %s %s" % (lines[0], err[-300:]))
    check(int(f[3]) == gid, "capital reference %s, the glyph of U+306E is %d" % (f[3], gid))
    check(int(f[7]) == 0 and int(f[9]) == 500 and int(f[10]) == 500, "kana weight and minimum gaps")
    check(len(lines) == 4, "three pairs valued")


def main():
    mode, probe = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    try:
        if mode == "charinfo-tt":
            charinfo_tt(probe, sys.argv[3], work)
        elif mode == "charinfo-t1":
            charinfo_t1(probe, sys.argv[3], sys.argv[4], int(sys.argv[5]), int(sys.argv[6]))
        elif mode == "kern":
            kern_tt(probe, sys.argv[3], work)
        elif mode == "kern-t1":
            kern_t1(probe, sys.argv[3], sys.argv[4], sys.argv[5])
        elif mode == "kana":
            kana(probe, sys.argv[3], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
