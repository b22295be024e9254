"""Checks Sarnet's exported run against outside tools.

  tt PROBE FONT       a TrueType source with ".tfm" and TrueType targets: the ".tfm" parses
                      with fontTools' afmLib (widths, boxes and pairs as the font has them),
                      the font passes fontTools with checksums, ots-sanitize and FreeType
  t1 PROBE CHA        lmr10 (as lmr10.t1.pfb, its AFM as kern pair file) with AFM, PFM and
                      PFB targets: afmLib, FreeType with the AFM and the PFM attached, a
                      reader of the published PFM layout, Ghostscript's pf2afm, t1disasm,
                      and tftopl of lmodern's ec-lmr10.tfm
  ttc PROBE CHA       collections made by fontTools: a kerned font of four, and two fonts
                      sharing glyf, loca and hmtx; font 5 of 4
  matrix PROBE CHA    what each source kind gives for each target kind
  qi PROBE [QKG]      DejaVu Sans as a QK font and lmr10 as a BE font, made QI typefaces by
                      qkbe_to_qi: their AFM widths against the fonts', and a feature file
                      with kerning classes that feaLib builds into a copy of DejaVu Sans
"""
import filecmp
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kern_fixtures import kern_pairs, layout_rows, write_cha, write_krn  # noqa: E402
from fontTools.afmLib import AFM  # noqa: E402
from fontTools.ttLib import TTCollection, TTFont  # noqa: E402

LM = "/usr/share/texmf/fonts/type1/public/lm"
LM_AFM = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
LIBERATION = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
failures = []


def check(ok, text):
    if not ok:
        failures.append(text)
        print("FAIL:", text)


def run(args, stdin=None, cwd=None):
    r = subprocess.run(args, input=stdin, capture_output=True, text=True, cwd=cwd)
    return r.returncode, r.stdout, r.stderr


def probe_run(probe, **fields):
    rc, out, err = run([probe, "run"] + ["%s=%s" % kv for kv in fields.items()])
    result, message = None, None
    for line in out.splitlines():
        if line.startswith("result "):
            result = int(line.split()[1])
        if line.startswith("message "):
            message = line[len("message "):]
    return result, message, err


def ots(path):
    rc, out, err = run(["ots-sanitize", path, os.devnull])
    return rc == 0, out + err


def tt(probe, font_path, work):
    src = os.path.join(work, "src.ttf")
    shutil.copy(font_path, src)
    font = TTFont(src)
    rows = layout_rows(font)
    cha, krn = os.path.join(work, "l.cha"), os.path.join(work, "k.krn")
    write_cha(cha, rows)
    write_krn(krn, rows, kern_pairs(font))
    tfm, ttf = os.path.join(work, "out.tfm"), os.path.join(work, "out.ttf")
    result, message, err = probe_run(probe, source=src, cha=cha, encoding="ANNum", kerning=krn, metrics=tfm,
                                     ttf=ttf, limit=300)
    check(result == 0, "tt result %s %s" % (result, err[-400:]))
    check(message == ttf + ", .tfm OK !", "tt message %r" % message)
    out = TTFont(ttf, checkChecksums=2)
    for tag in out.keys():
        out[tag]
    ok, text = ots(ttf)
    check(ok, "ots-sanitize: " + text[-300:])
    pairs = {}
    for t in out["kern"].kernTables:
        pairs.update(t.kernTable)
    check(len(pairs) > 0, "no kern pairs written")
    afm = AFM(tfm)
    # Without names of its own the font is named after the source file.
    check(afm._attrs.get("FontName") == "src", "FontName %r" % afm._attrs.get("FontName"))
    by_name = {name: g for _, name, _, _, _, g in rows}
    order = font.getGlyphOrder()
    hmtx, glyf = font["hmtx"], font["glyf"]
    bad = 0
    for name, (code, wx, box) in afm._chars.items():
        g = order[by_name[name]]
        adv, lsb = hmtx[g]
        gl = glyf[g]
        if wx != adv:
            bad += 1
        if hasattr(gl, "xMin") and gl.numberOfContours != 0:
            if box[0] != lsb or box[2] != lsb + gl.xMax - gl.xMin or box[1] != gl.yMin or box[3] != gl.yMax:
                bad += 1
    check(bad == 0, "%d widths or boxes differ from the font" % bad)
    kpx = {(order[by_name[a]], order[by_name[b]]): v for (a, b), v in afm._kerning.items()}
    check(kpx == pairs, "KPX pairs differ from the kern table: %d vs %d" % (len(kpx), len(pairs)))
    gid = {n: i for i, n in enumerate(order)}
    lines = "".join("%d %d\n" % (gid[a], gid[b]) for a, b in pairs)
    rc, fout, _ = run([probe, "ftattach", ttf, "-"], stdin=lines)
    got = {}
    for l in fout.splitlines()[1:]:
        a, b, v, e = l.split()
        got[(order[int(a)], order[int(b)])] = int(v)
    check(got == pairs, "FreeType kerning differs from the kern table")


def parse_pfm(path):
    data = open(path, "rb").read()
    u16 = lambda at: struct.unpack_from("<H", data, at)[0]
    s16 = lambda at: struct.unpack_from("<h", data, at)[0]
    u32 = lambda at: struct.unpack_from("<I", data, at)[0]
    pfm = {"size": u32(2), "length": len(data), "first": data[95], "last": data[96], "device": u32(101),
           "face": u32(105), "ext_size": u16(117), "etm_offset": u32(119), "extent": u32(123),
           "kern": u32(131), "driver": u32(139), "etm_size": u16(147), "etm_pairs": u16(147 + 48)}
    pfm["device_name"] = data[pfm["device"]:data.index(b"\0", pfm["device"])].decode()
    pfm["face_name"] = data[pfm["face"]:data.index(b"\0", pfm["face"])].decode()
    pfm["widths"] = {c: u16(pfm["extent"] + 2 * (c - pfm["first"])) for c in range(pfm["first"], pfm["last"] + 1)}
    pairs = []
    if pfm["kern"]:
        n = u16(pfm["kern"])
        pairs = [(u16(pfm["kern"] + 2 + 4 * i), s16(pfm["kern"] + 4 + 4 * i)) for i in range(n)]
    pfm["pairs"] = pairs
    return pfm


class ShippedAfm:
    """The shipped AFM of a Latin Modern font (its widths have fractions, which afmLib refuses)."""

    def __init__(self, path):
        self._chars, self._kerning, self.header = {}, {}, {}
        for line in open(path, encoding="latin-1"):
            w = line.split()
            if len(w) == 2 and w[0] in ("CapHeight", "XHeight", "Ascender", "Descender"):
                self.header[w[0]] = float(w[1])
            if line.startswith("C "):
                f = {}
                for item in line.split(";"):
                    w = item.split()
                    if w:
                        f[w[0]] = w[1:]
                box = [float(v) for v in f["B"]]
                self._chars[f["N"][0]] = (int(f["C"][0]), float(f["WX"][0]), box)
            elif line.startswith("KPX "):
                w = line.split()
                self._kerning[(w[1], w[2])] = float(w[3])


def t1(probe, cha_path, work):
    src = os.path.join(work, "lmr10.t1.pfb")
    shutil.copy(os.path.join(LM, "lmr10.pfb"), src)
    afm_path, pfm_path, pfb_path = (os.path.join(work, "out." + e) for e in ("afm", "pfm", "pfb"))
    result, message, err = probe_run(probe, source=src, cha=cha_path, encoding="ANNum", kerning=LM_AFM,
                                     metrics=afm_path, pfm=pfm_path, pfb=pfb_path, limit=300)
    check(result == 0, "t1 result %s %s" % (result, err[-400:]))
    check(message == afm_path + ", .pfb, .pfm OK !", "t1 message %r" % message)
    ours, shipped = AFM(afm_path), ShippedAfm(LM_AFM)
    # The heights come from the glyphs (H, x, d, p) and the face name from the family
    # name: none of them is left 0 or undefined.
    check("is undefined" not in err, "t1 run reports undefined names: %r" % err[-300:])
    for key in ("CapHeight", "XHeight", "Ascender", "Descender"):
        check(abs(getattr(ours, key) - shipped.header[key]) <= 1,
              "AFM %s %s, the shipped AFM %s" % (key, getattr(ours, key), shipped.header[key]))
    bad_wx = bad_box = bad_code = 0
    for name, (code, wx, box) in ours._chars.items():
        if name not in shipped._chars:
            continue
        scode, swx, sbox = shipped._chars[name]
        bad_wx += wx != int(swx)
        bad_code += code != scode
        bad_box += not (box[0] <= sbox[0] and box[1] <= sbox[1] and box[2] >= sbox[2] and box[3] >= sbox[3])
    check(len(ours._chars) > 100, "too few characters: %d" % len(ours._chars))
    check(bad_wx == 0 and bad_code == 0 and bad_box == 0,
          "AFM: %d widths, %d codes, %d boxes differ from the shipped AFM" % (bad_wx, bad_code, bad_box))
    kpx = dict(ours._kerning)
    check(len(kpx) > 100, "too few KPX pairs: %d" % len(kpx))
    lines = "".join("%s %s\n" % p for p in kpx)
    rc, out, _ = run([probe, "ftattach", src, afm_path], stdin=lines)
    got = {(a, b): int(v) for a, b, v, e in (l.split() for l in out.splitlines()[1:])}
    check(got == kpx, "FreeType with our AFM gives other pairs")
    # The PFM in its published layout.
    pfm = parse_pfm(pfm_path)
    check(pfm["size"] == pfm["length"], "dfSize %d, file %d" % (pfm["size"], pfm["length"]))
    check(pfm["ext_size"] == 30 and pfm["etm_offset"] == 147 and pfm["etm_size"] == 52, "PFM extension")
    check(pfm["device_name"] == "PostScript" and pfm["face"] == 210, "PFM names")
    check(pfm["extent"] == pfm["driver"] + len(open(pfm_path, "rb").read()[pfm["driver"]:].split(b"\0")[0]) + 1,
          "width table after the driver name")
    code_of = {}
    for line in open(cha_path, encoding="latin-1"):
        f = line.strip().split(";")
        if len(f) > 3 and f[0].isdigit() and f[3].strip().isdigit():
            code_of.setdefault(f[1], int(f[3]))
    bad = [n for n, (c, wx, b) in ours._chars.items() if n in code_of and pfm["widths"].get(code_of[n]) != wx]
    check(not bad, "PFM widths differ from the AFM: %s" % bad[:5])
    keys = [k for k, v in pfm["pairs"]]
    check(keys == sorted(keys) and len(keys) > 0 and pfm["etm_pairs"] == len(keys), "PFM pairs not sorted by key")
    name_of = {c: n for n, c in code_of.items() if n in ours._chars}
    expect = {}
    for (a, b), v in kpx.items():
        if a in code_of and b in code_of and code_of[a] < 256 and code_of[b] < 256:
            expect[code_of[b] * 256 + code_of[a]] = v
    check(dict(pfm["pairs"]) == expect, "PFM pairs differ from the AFM's")
    # FreeType reads the PFM as well.
    some = list(kpx)[:50]
    rc, out, _ = run([probe, "ftattach", src, pfm_path], stdin="".join("%s %s\n" % p for p in some))
    head = out.splitlines()[0] if out else ""
    check(head.startswith("attached 0 has_kerning 1"), "FreeType does not attach the PFM: " + head)
    got = {(a, b): int(v) for a, b, v, e in (l.split() for l in out.splitlines()[1:])}
    check(all(got[p] == kpx[p] for p in some if p[0] in name_of.values() and p[1] in name_of.values()),
          "FreeType with the PFM gives other pairs")
    # Ghostscript's pf2afm from our PFB and PFM: the pairs are the PFM's; its widths come
    # from the charstrings, rounded where ours are truncated.
    gs_dir = os.path.join(work, "gs")
    os.mkdir(gs_dir)
    shutil.copy(pfb_path, os.path.join(gs_dir, "x.pfb"))
    shutil.copy(pfm_path, os.path.join(gs_dir, "x.pfm"))
    rc, out, err = run(["pf2afm", "x.pfb"], cwd=gs_dir)
    check(rc == 0 and os.path.exists(os.path.join(gs_dir, "x.afm")), "pf2afm: " + (out + err)[-300:])
    if os.path.exists(os.path.join(gs_dir, "x.afm")):
        gs = AFM(os.path.join(gs_dir, "x.afm"))
        bad = [n for n in ours._chars if n in gs._chars and n in code_of and code_of[n] < 256 and
               abs(gs._chars[n][1] - ours._chars[n][1]) > 1]
        check(not bad, "pf2afm widths differ: %s" % [(n, gs._chars[n], ours._chars[n]) for n in bad[:3]])
        gk = {p: v for p, v in gs._kerning.items()}
        mine = {p: v for p, v in kpx.items() if p[0] in code_of and p[1] in code_of and code_of[p[0]] < 256 and
                code_of[p[1]] < 256}
        check(gk == mine, "pf2afm pairs differ: %d vs %d" % (len(gk), len(mine)))
    # The PFB holds the source's program.
    a = run(["t1disasm", os.path.join(LM, "lmr10.pfb")])[1]
    b = run(["t1disasm", pfb_path])[1]
    check(a == b and len(a) > 1000, "t1disasm text of the PFB differs from the source's")
    # TeX's widths of the same font through its EC encoding.
    tfm = "/usr/share/texmf/fonts/tfm/public/lm/ec-lmr10.tfm"
    enc = "/usr/share/texmf/fonts/enc/dvips/lm/lm-ec.enc"
    rc, pl, err = run(["tftopl", tfm])
    check(rc == 0, "tftopl: " + err[-200:])
    names = []
    body = open(enc).read().split("[", 1)[1].split("]", 1)[0]
    names = [w[1:] for w in body.split() if w.startswith("/")]
    design = 1.0
    bad, compared = [], 0
    code = None
    for line in pl.splitlines():
        s = line.strip()
        if s.startswith("(DESIGNUNITS"):
            design = float(s.split()[2].rstrip(")"))
        if s.startswith("(CHARACTER"):
            parts = s.split()
            code = ord(parts[2]) if parts[1] == "C" else int(parts[2], 8 if parts[1] == "O" else 10)
        if s.startswith("(CHARWD") and code is not None and code < len(names):
            wd = float(s.split()[2].rstrip(")")) * 1000 / design
            n = names[code]
            if n in ours._chars:
                compared += 1
                if abs(wd - ours._chars[n][1]) > 1:
                    bad.append((n, wd, ours._chars[n][1]))
    check(compared > 100 and not bad, "tftopl widths: %d compared, differing %s" % (compared, bad[:5]))


def make_ttc(path, fonts, share=True):
    c = TTCollection()
    c.fonts = [TTFont(f) if isinstance(f, str) else f for f in fonts]
    c.save(path, shareTables=share)


def ttc(probe, cha_path, work):
    four = os.path.join(work, "four.ttc")
    make_ttc(four, [DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSans-Bold.ttf", DEJAVU + "DejaVuSerif.ttf", LIBERATION])
    bold = TTFont(DEJAVU + "DejaVuSans-Bold.ttf")
    rows = layout_rows(bold)
    cha, krn = os.path.join(work, "l.cha"), os.path.join(work, "k.krn")
    write_cha(cha, rows)
    write_krn(krn, rows, kern_pairs(bold))
    out = os.path.join(work, "out.ttc")
    result, message, err = probe_run(probe, source=four, cha=cha, encoding="ANNum", kerning=krn, ttf=out, font=2,
                                     limit=200)
    check(result == 0, "ttc result %s %s" % (result, err[-300:]))
    check(message == out + " (2) OK !", "ttc message %r" % message)
    check(sorted(os.listdir(work)) == sorted(["four.ttc", "l.cha", "k.krn", "out.ttc"]),
          "files left: %s" % os.listdir(work))
    coll = TTCollection(out)
    check(len(coll.fonts) == 4, "fonts in the collection: %d" % len(coll.fonts))
    # Glyph names differ between the members; the table's bytes are one.
    kerns = [f.reader["kern"] for f in coll.fonts]
    check(all(k == kerns[0] for k in kerns) and len(coll.fonts[0]["kern"].kernTables[0].kernTable) > 0,
          "members hold different kern tables")
    raw = open(out, "rb").read()
    tag, version, n = struct.unpack_from(">4sII", raw, 0)
    check(tag == b"ttcf" and version == 0x00010000 and n == 4, "header %r %x %d" % (tag, version, n))
    offsets = struct.unpack_from(">%dI" % n, raw, 12)
    where = []
    for o in offsets:
        tables = {}
        count = struct.unpack_from(">H", raw, o + 4)[0]
        for i in range(count):
            t, cs, off, ln = struct.unpack_from(">4sIII", raw, o + 12 + 16 * i)
            tables[t] = (off, ln)
        where.append(tables)
    check(len({w[b"kern"] for w in where}) == 1, "the kern table stands more than once")
    used = {}
    for w in where:
        for t, (off, ln) in w.items():
            used.setdefault(off, set()).add(t)
    check(all(len(v) == 1 for v in used.values()), "two tables at one offset")
    rc, fout, _ = run([probe, "ftfaces", out])
    check(fout.startswith("faces 4") and fout.count("kerning 1") == 4 and "error" not in fout,
          "FreeType faces: " + fout)
    ok, text = ots(out)
    check(ok, "ots-sanitize on the collection: " + text[-300:])
    # Font 5 of 4: 27 and no collection written.
    out5 = os.path.join(work, "out5.ttc")
    result, message, err = probe_run(probe, source=four, cha=cha, encoding="ANNum", kerning=krn, ttf=out5, font=5)
    check(result == 27 and message == "!f0027! %s : cannot find directory no 5!" % out5, "font 5: %s %r" % (result, message))
    check(not os.path.exists(out5), "a collection was written for font 5")
    # Two fonts that share glyf, loca and hmtx.
    a = TTFont(DEJAVU + "DejaVuSans.ttf")
    b = TTFont(DEJAVU + "DejaVuSans.ttf")
    b["name"].setName("DejaVu Sans Copy", 1, 3, 1, 0x409)
    b["OS/2"].usWeightClass = 500
    pair = os.path.join(work, "pair.ttc")
    make_ttc(pair, [a, b])
    rows = layout_rows(a)
    write_cha(cha, rows)
    write_krn(krn, rows, kern_pairs(a))
    out2 = os.path.join(work, "pairout.ttc")
    result, message, err = probe_run(probe, source=pair, cha=cha, encoding="ANNum", kerning=krn, ttf=out2, font=1,
                                     limit=100)
    check(result == 0, "shared ttc result %s %s" % (result, err[-300:]))
    raw = open(out2, "rb").read()
    n = struct.unpack_from(">I", raw, 8)[0]
    offsets = struct.unpack_from(">%dI" % n, raw, 12)
    where = []
    for o in offsets:
        count = struct.unpack_from(">H", raw, o + 4)[0]
        where.append({struct.unpack_from(">4s", raw, o + 12 + 16 * i)[0]:
                      struct.unpack_from(">I", raw, o + 20 + 16 * i)[0] for i in range(count)})
    for t in (b"glyf", b"loca", b"hmtx", b"kern"):
        check(where[0][t] == where[1][t], "%s stands twice" % t.decode())
    check(where[0][b"name"] != where[1][b"name"], "the two name tables are one")
    coll = TTCollection(out2)
    check(str(coll.fonts[1]["name"].getName(1, 3, 1, 0x409)) == "DejaVu Sans Copy", "second font's name")
    ok, text = ots(out2)
    check(ok, "ots-sanitize on the shared collection: " + text[-300:])


def main():
    mode, probe = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="sarnet-run-")
    try:
        if mode == "tt":
            tt(probe, sys.argv[3], work)
        elif mode == "t1":
            t1(probe, sys.argv[3], work)
        elif mode == "ttc":
            ttc(probe, sys.argv[3], work)
        elif mode == "qi":
            qi(probe, work, sys.argv[3] if len(sys.argv) > 3 else None)
        elif mode == "matrix":
            matrix(probe, sys.argv[3], work)
        else:
            sys.exit("unknown mode " + mode)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)


def matrix(probe, cha_path, work):
    """Each source kind with each target kind alone: what it writes and reports."""
    ttf_src = os.path.join(work, "s.ttf")
    shutil.copy(DEJAVU + "DejaVuSans.ttf", ttf_src)
    t1_src = os.path.join(work, "s.t1.pfb")
    shutil.copy(os.path.join(LM, "lmr10.pfb"), t1_src)
    cases = [
        # source, target field, file, result, combination named on the error stream
        (ttf_src, "metrics", "o.afm", 21, "afm"),
        (ttf_src, "metrics", "o.fea", 21, "fea"),
        (ttf_src, "pfm", "o.pfm", 20, "pfm"),
        (ttf_src, "pfb", "o.pfb", 16, "pfb"),
        (t1_src, "metrics", "o.tfm", 21, "tfm"),
        (t1_src, "metrics", "o.fea", 21, "fea"),
        (t1_src, "ttf", "o.ttf", 23, "ttf"),
        (t1_src, "pfb", "o.pfb", 0, None),
    ]
    for src, field, name, expect, combination in cases:
        target = os.path.join(work, name)
        result, message, err = probe_run(probe, **{"source": src, "cha": cha_path, "encoding": "ANNum", field: target})
        check(result == expect, "%s -> %s: %s" % (src, name, result))
        if combination:
            check("unknown input/output(%s) combination !" % combination in err, "%s -> %s: %r" % (src, name, err[-200:]))
            check(not os.path.exists(target), "%s -> %s written" % (src, name))
        else:
            check(os.path.exists(target), "%s -> %s not written" % (src, name))
        if os.path.exists(target):
            os.remove(target)
    # An impossible target beside a possible one: the other is written, the result names
    # the first impossible one.
    afm, ttf = os.path.join(work, "o.afm"), os.path.join(work, "o.ttf")
    result, message, err = probe_run(probe, source=t1_src, cha=cha_path, encoding="ANNum", metrics=afm, ttf=ttf,
                                     pfb=os.path.join(work, "o.pfb"))
    check(result == 23 and os.path.exists(afm) and os.path.exists(os.path.join(work, "o.pfb")),
          "t1 with ttf, afm and pfb: %s" % result)
    check(message == "!f0023! cannot open or write target TTF : %s !" % ttf, "message %r" % message)
    # A missing kern pair file.
    result, message, err = probe_run(probe, source=t1_src, cha=cha_path, encoding="ANNum", metrics=afm,
                                     kerning=os.path.join(work, "none.krn"))
    check(result == 11 and message == "!f0011! cannot open .krn file : %s !" % os.path.join(work, "none.krn"),
          "missing krn: %s %r" % (result, message))
    # An unwritable target folder.
    result, message, err = probe_run(probe, source=t1_src, cha=cha_path, encoding="ANNum",
                                     metrics=os.path.join(work, "none", "o.afm"))
    check(result == 21, "unwritable folder: %s" % result)
    # A CFF OpenType font as TrueType source: 22, with kerning 15, and no file.
    heros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"
    if not os.path.exists(heros):
        heros = "/usr/share/fonts/opentype/tex-gyre/texgyreheros-regular.otf"
    cff = os.path.join(work, "heros.ttf")
    shutil.copy(heros, cff)
    tfm = os.path.join(work, "h.tfm")
    result, message, err = probe_run(probe, source=cff, cha=cha_path, encoding="ANNum", metrics=tfm, ttf=ttf)
    check(result == 22 and not os.path.exists(tfm), "CFF source: %s" % result)
    krn = os.path.join(work, "h.krn")
    open(krn, "w").write("StartKernPairs 1\nKPX A V -80\nEndKernPairs\n")
    result, message, err = probe_run(probe, source=cff, cha=cha_path, encoding="ANNum", metrics=tfm, ttf=ttf,
                                     kerning=krn)
    check(result == 15 and not os.path.exists(tfm), "CFF source with kerning: %s" % result)


def write_kfm(path, body, name):
    with open(path, "w") as f:
        f.write("StartFontMetrics\nFontName %s\nFamilyName %s\nFaceName %s\nBodysize %d\nCapHeight %d\n"
                "XHeight %d\nEndFontMetrics\n" % (name, name, name, body, body * 7 // 10, body // 2))


def qi_layout(path, rows):
    """rows: (korrin, name, unicode, annum)."""
    with open(path, "w") as f:
        f.write("Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum;ANNum\n")
        for k, name, u, an in rows:
            f.write("%d;%s;x%04X;%s\n" % (k, name, u, an))
        f.write("Endtable;;\n")


def qi(probe, work, made_qkg=None):
    here = os.path.dirname(os.path.abspath(__file__))
    support = os.path.join(here, "..", "support")
    # DejaVu Sans: QK font, QI typeface, AFM.
    src = DEJAVU + "DejaVuSans.ttf"
    font = TTFont(src)
    order = font.getGlyphOrder()
    qkg, qk, qi_path = (os.path.join(work, "dv." + e) for e in ("qkg", "qk", "qi"))
    if made_qkg and os.path.exists(made_qkg):
        qkg = made_qkg
    else:
        rc, out, err = run(["/usr/bin/python3", os.path.join(support, "make_real_glyphs.py"), src, qkg])
        check(rc == 0, "make_real_glyphs: " + err[-200:])
    cmap = font.getBestCmap()
    gid = {n: i for i, n in enumerate(order)}
    # The Latin glyphs only: a QK font of all 6,253 takes the record engine too long here.
    latin = {gid[cmap[u]] for u in cmap if u < 0x250}
    keep, lines = False, []
    for line in open(qkg):
        if line.startswith("glyph "):
            keep = int(line.split()[1]) in latin
        if keep or not line.startswith(("glyph ", "1", "end")) or line.startswith("unitsPerEm"):
            lines.append(line)
    small = os.path.join(work, "latin.qkg")
    open(small, "w").writelines(lines)
    rc, out, err = run([probe, "qkfont", small, qk])
    check(out.startswith("status 0"), "qkfont: " + out + err[-200:])
    rc, out, err = run([probe, "qkbe", qk, "0", qi_path])
    check(out.startswith("status 0"), "qkbe_to_qi of the QK font: " + out)
    rows, seen = [], set()
    for u in sorted(cmap):
        g = gid[cmap[u]]
        if u > 0xFFFF or g not in latin or g in seen or not font["glyf"][cmap[u]].numberOfContours:
            continue
        seen.add(g)
        code = ""
        try:
            b = chr(u).encode("cp1252")
            code = str(b[0]) if len(b) == 1 else ""
        except UnicodeEncodeError:
            pass
        rows.append((g + 1, cmap[u], u, code))
    cha = os.path.join(work, "dv.cha")
    qi_layout(cha, rows)
    kfm = os.path.join(work, "dv.kfm")
    write_kfm(kfm, 2048, "DejaVuSansQI")
    names = {g + 1 for g in seen}
    pairs = [(order[a], order[b], v) for a, b, v in kern_pairs(font) if a + 1 in names and b + 1 in names]
    pairs = pairs[:120]
    classes = os.path.join(work, "dv.cls")
    with open(classes, "w") as f:
        f.write("@UC_A = [A Agrave Aacute];\n@LC_v = [v w y];\n")
    krn = os.path.join(work, "dv.krn")
    with open(krn, "w") as f:
        f.write("StartKernData\nStartKernPairs %d\n" % (len(pairs) + 1))
        for a, b, v in pairs:
            f.write("KPX %s %s %d\n" % (a, b, v))
        f.write("KPX @UC_A @LC_v -50\nEndKernPairs\nEndKernData\n")
    afm = os.path.join(work, "dv.afm")
    result, message, err = probe_run(probe, source=qi_path, kfm=kfm, cha=cha, encoding="ANNum", kerning=krn,
                                     metrics=afm, limit=400)
    check(result == 0 and message == afm + " OK !", "QI AFM: %s %r %s" % (result, message, err[-300:]))
    ours = AFM(afm)
    hmtx = font["hmtx"]
    bad = [(n, wx, hmtx[n][0]) for n, (c, wx, b) in ours._chars.items()
           if abs(wx - hmtx[n][0] * 1000 / 2048) > 1]
    check(len(ours._chars) > 300 and not bad, "QI widths: %d chars, differing %s" % (len(ours._chars), bad[:5]))
    check(len(ours._kerning) > 50, "QI KPX pairs: %d" % len(ours._kerning))
    # What a QI source cannot give: its line, no file, the target's result.
    for field, name, expect, combination in [("metrics", "q.tfm", 21, "tfm"), ("pfm", "q.pfm", 20, "pfm"),
                                             ("pfb", "q.pfb", 16, "pfb"), ("ttf", "q.ttf", 23, "ttf")]:
        target = os.path.join(work, name)
        result, message, err = probe_run(probe, **{"source": qi_path, "cha": cha, "encoding": "ANNum", field: target})
        check(result == expect and "unknown input/output(%s) combination !" % combination in err and
              not os.path.exists(target), "QI source -> %s: %s %r" % (name, result, err[-200:]))
    # The feature file with the class file, built into a copy of DejaVu Sans by feaLib.
    fea = os.path.join(work, "dv.fea")
    result, message, err = probe_run(probe, source=qi_path, kfm=kfm, cha=cha, encoding="ANNum", kerning=krn,
                                     metrics=fea, limit=400, **{"class": classes})
    check(result == 0, "QI feature: %s %r %s" % (result, message, err[-300:]))
    text = open(fea).read()
    check(text.startswith('### begin class file "%s"' % classes), "feature file begins %r" % text[:80])
    pos = [l.split() for l in text.splitlines() if l.startswith("pos ")]
    check(len(pos) > 50 and any(p[1] == "@UC_A" for p in pos), "pos lines: %d" % len(pos))
    from fontTools.feaLib.builder import addOpenTypeFeatures
    copy = TTFont(src)
    del copy["GPOS"]
    addOpenTypeFeatures(copy, fea, tables=["GPOS"])
    built = os.path.join(work, "dv-kern.ttf")
    copy.save(built)
    gpos = TTFont(built)["GPOS"].table
    got = {}
    cls = {"@UC_A": ["A", "Agrave", "Aacute"], "@LC_v": ["v", "w", "y"]}
    for lookup in gpos.LookupList.Lookup:
        for st in lookup.SubTable:
            if st.Format == 1:
                for first, ps in zip(st.Coverage.glyphs, st.PairSet):
                    for r in ps.PairValueRecord:
                        got.setdefault((first, r.SecondGlyph), r.Value1.XAdvance if r.Value1 else 0)
            elif st.Format == 2:
                c1, c2 = st.ClassDef1.classDefs, st.ClassDef2.classDefs
                for first in st.Coverage.glyphs:
                    for second, k2 in c2.items():
                        rec = st.Class1Record[c1.get(first, 0)].Class2Record[k2]
                        if rec.Value1 and rec.Value1.XAdvance:
                            got.setdefault((first, second), rec.Value1.XAdvance)
    bad = []
    for _, a, b, v in pos:
        v = int(v.rstrip(";"))
        for x in cls.get(a, [a]):
            for y in cls.get(b, [b]):
                if (x, y) not in got or (a == x and b == y and got[(x, y)] != v):
                    bad.append((x, y, v, got.get((x, y))))
    check(not bad, "GPOS pairs differ from the pos lines: %s" % bad[:5])
    # lmr10: BE font, QI typeface, AFM against the shipped AFM.
    beg, be, lqi = (os.path.join(work, "lm." + e) for e in ("beg", "be", "qi"))
    rc, out, err = run(["/usr/bin/python3", os.path.join(support, "make_be_glyphs.py"), os.path.join(LM, "lmr10.pfb"), beg])
    check(rc == 0, "make_be_glyphs: " + err[-200:])
    rc, out, err = run([probe, "befont", beg, be])
    check(out.startswith("status 0"), "befont: " + out + err[-200:])
    rc, out, err = run([probe, "qkbe", be, "2", lqi])
    check(out.startswith("status 0"), "qkbe_to_qi of the BE font: " + out)
    shipped = ShippedAfm(LM_AFM)
    glyph_names = [l.split()[2] for l in open(beg) if l.startswith("glyph ")]
    rows = []
    for i, n in enumerate(glyph_names):
        if n in shipped._chars:
            code = shipped._chars[n][0]
            rows.append((i + 1, n, 0xE000 + i, str(code) if 0 <= code < 256 else ""))
    lcha = os.path.join(work, "lm.cha")
    qi_layout(lcha, rows)
    lkfm = os.path.join(work, "lm.kfm")
    write_kfm(lkfm, 1000, "LMRoman10QI")
    lafm = os.path.join(work, "lm.afm")
    result, message, err = probe_run(probe, source=lqi, kfm=lkfm, cha=lcha, encoding="ANNum", metrics=lafm)
    check(result == 0, "lmr10 QI AFM: %s %r %s" % (result, message, err[-300:]))
    ours = AFM(lafm)
    bad = [(n, wx, shipped._chars[n][1]) for n, (c, wx, b) in ours._chars.items()
           if abs(wx - shipped._chars[n][1]) > 1]
    check(len(ours._chars) > 300 and not bad, "lmr10 QI widths: %d, differing %s" % (len(ours._chars), bad[:5]))


if __name__ == "__main__":
    main()
