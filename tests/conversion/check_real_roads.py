#!/usr/bin/python3
# The outputs of one font's export roads against the source and the outside tools:
#   check_real_roads.py SOURCE DIR LABEL
#   check_real_roads.py subset SOURCE OUT TEXT [OLD=NEW ...]   a small font for a road test
#   check_real_roads.py parts OUTPUT BASE NAME ...   each glyph NAME holds the contours of
#       glyph BASE of the output (font file or Type 1) unmoved: prints the glyphs that do not
# DIR holds truetype/*.ttf, type1/*.pfb (.afm, .pfm), cff/*.otf and opentype-tt/*.ttf.
# Each output is checked with ots-sanitize (sfnt), fontTools (every table decompiled),
# FreeType (every glyph loads, hinted), t1lint and Ghostscript (Type 1) and afmLib (AFM).
# Against the source, by character code: the characters kept and lost, the advance
# widths, the kerning pairs of kept characters and the outline overlap (IoU of the
# glyphs rendered unhinted by FreeType at 200 ppem, placed on their origins, so a glyph
# moved sideways counts). One line of figures per kind goes to standard output, the
# faults to standard error; the exit status is 1 when any check fails.
import glob
import math
import os
import statistics
import subprocess
import sys

import freetype
import numpy
from fontTools import afmLib, agl, t1Lib
from fontTools.pens.basePen import NullPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))

CHA = os.path.join(HERE, "..", "..", "conversion", "data", "korrinotf.cha")
PPEM = 200


def read_cha():
    """PSName -> code point and code point -> PSName of the standard layout."""
    by_name, by_code = {}, {}
    cols = None
    for line in open(CHA, encoding="latin-1"):
        if line.startswith("C ") or line.startswith("Version") or line.startswith("Starttable") or \
                line.startswith("Endtable"):
            continue
        f = [x.strip() for x in line.rstrip("\n").split(";")]
        if cols is None:
            cols = {n: i for i, n in enumerate(f)}
            continue
        name, uni = f[cols["PSName"]], f[cols["UNINum"]]
        if name and uni.startswith("x"):
            cp = int(uni[1:], 16)
            by_name.setdefault(name, cp)
            by_code.setdefault(cp, name)
    return by_name, by_code


CHA_NAMES, CHA_CODES = read_cha()


# The legacy glyph list gives these the cedilla letters' codes; they are the comma-below
# letters (the glyph list for new fonts).
COMMA_ACCENTS = {"Tcommaaccent": 0x021A, "tcommaaccent": 0x021B}
# No glyph of an output may overlap its source less (docs/accuracy.md).
IOU_FLOOR = 0.90


def name_code(name):
    """The code point of a glyph name: the standard layout's, else the glyph list's;
    none for variants (a name with a suffix after a dot)."""
    if name in CHA_NAMES:
        return CHA_NAMES[name]
    if "." in name:
        return None
    if name in COMMA_ACCENTS:
        return COMMA_ACCENTS[name]
    u = agl.toUnicode(name)
    return ord(u) if len(u) == 1 else None


def gpos_pairs(font):
    """The pair kerning a shaper applies from the GPOS 'kern' features: (left, right) ->
    the first glyph's horizontal advance change. Within a lookup the first subtable that
    takes a pair decides it (a format-1 subtable takes the pairs it lists, a format-2
    subtable every pair of a first glyph it covers, class 0 included); the values of
    several lookups add up."""
    if "GPOS" not in font:
        return {}
    table = font["GPOS"].table
    if not table.FeatureList or not table.LookupList:
        return {}
    indices = sorted({i for r in table.FeatureList.FeatureRecord if r.FeatureTag == "kern"
                      for i in r.Feature.LookupListIndex})
    order = font.getGlyphOrder()
    total = {}

    def advance(value):
        return (getattr(value, "XAdvance", 0) or 0) if value is not None else 0

    for index in indices:
        lookup = table.LookupList.Lookup[index]
        subtables = lookup.SubTable
        if lookup.LookupType == 9:
            subtables = [s.ExtSubTable for s in subtables if s.ExtensionLookupType == 2]
        elif lookup.LookupType != 2:
            continue
        decided, whole = set(), set()
        for st in subtables:
            if st.Format == 1:
                for first, ps in zip(st.Coverage.glyphs, st.PairSet):
                    if first in whole:
                        continue
                    for r in ps.PairValueRecord:
                        if (first, r.SecondGlyph) in decided:
                            continue
                        decided.add((first, r.SecondGlyph))
                        total[(first, r.SecondGlyph)] = total.get((first, r.SecondGlyph), 0) + advance(r.Value1)
            elif st.Format == 2:
                c1, c2 = st.ClassDef1.classDefs, st.ClassDef2.classDefs
                for first in st.Coverage.glyphs:
                    if first in whole:
                        continue
                    row = st.Class1Record[c1.get(first, 0)].Class2Record
                    for second in order:
                        if (first, second) not in decided:
                            v = advance(row[c2.get(second, 0)].Value1)
                            if v:
                                total[(first, second)] = total.get((first, second), 0) + v
                    whole.add(first)
    return {p: v for p, v in total.items() if v}


class Font:
    """Characters by code point: glyph (FreeType index), advance in em, kerning in em."""

    def __init__(self, path, afm=None):
        self.path = path
        self.face = freetype.Face(path)
        self.glyph = {}   # code point -> FreeType glyph index
        self.width = {}   # code point -> advance / em
        self.kern = {}    # (code, code) -> value / em
        self.kern_source = "none"
        self.underline = None  # (top of the stroke, thickness) / em
        if path.lower().endswith((".pfb", ".pfa")):
            self._type1(afm)
        else:
            self._sfnt()

    def _sfnt(self):
        f = TTFont(self.path)
        self.tt = f
        upem = f["head"].unitsPerEm
        self.upem = upem
        self.angle = f["post"].italicAngle
        self.angles = {"post": self.angle}
        self.revision = f["head"].fontRevision
        self.version_name = f["name"].getDebugName(5) or "" if "name" in f else ""
        hhea = f["hhea"]
        if hhea.caretSlopeRise:
            self.angles["hhea caret"] = -math.degrees(math.atan2(hhea.caretSlopeRun, hhea.caretSlopeRise))
        names = f.getGlyphOrder()
        # fontTools tells a name the post table gives twice by a "#n" behind it
        self.twice = sorted({n.split("#")[0] for n in names if "#" in n})
        self.glyph_count = len(names)
        self.underline = (f["post"].underlinePosition / upem, f["post"].underlineThickness / upem)
        cps = {}
        for cp, name in f.getBestCmap().items():
            self.glyph[cp] = f.getGlyphID(name)
            self.width[cp] = f["hmtx"][name][0] / upem
            cps.setdefault(name, []).append(cp)
        raw = {}
        if "kern" in f:
            for t in f["kern"].kernTables:
                if getattr(t, "format", 0) == 0:
                    for (l, r), v in t.kernTable.items():
                        raw.setdefault((l, r), v)
            self.kern_source = "kern"
        gpos = gpos_pairs(f)
        if gpos:
            for (l, r), v in gpos.items():
                raw.setdefault((l, r), v)
            if self.kern_source == "none":
                self.kern_source = "GPOS"
        for (l, r), v in raw.items():
            for a in cps.get(l, []):
                for b in cps.get(r, []):
                    self.kern[(a, b)] = v / upem

    def _type1(self, afm):
        self.upem = 1000
        t1 = t1Lib.T1Font(self.path)
        gs = t1.getGlyphSet()
        info = t1["FontInfo"]
        self.angle = info.get("ItalicAngle", 0)
        self.angles = {"FontInfo": self.angle}
        self.twice, self.glyph_count = [], len(gs.keys())
        if "UnderlinePosition" in info:
            # the middle of the stroke in a Type 1 font
            t = info.get("UnderlineThickness", 0)
            self.underline = ((info["UnderlinePosition"] + t / 2) / 1000, t / 1000)
        names = {}
        for name in gs.keys():
            cp = name_code(name)
            if cp is None or cp in self.glyph:
                continue
            self.glyph[cp] = self.face.get_name_index(name.encode())
            gs[name].draw(NullPen())  # sets the width, with its fraction
            self.width[cp] = gs[name].width / 1000
            names[name] = cp
        self.names = names
        if afm and os.path.exists(afm):
            for line in open(afm, errors="replace"):
                t = line.split()
                if len(t) == 2 and t[0] in ("UnderlinePosition", "UnderlineThickness"):
                    setattr(self, "afm_" + t[0], float(t[1]))
                if len(t) == 2 and t[0] == "ItalicAngle":
                    self.angles["AFM"] = float(t[1])
            if hasattr(self, "afm_UnderlinePosition") and hasattr(self, "afm_UnderlineThickness"):
                self.afm_underline = ((self.afm_UnderlinePosition + self.afm_UnderlineThickness / 2) / 1000,
                                      self.afm_UnderlineThickness / 1000)
            # afmLib reads whole widths only; TeX's AFM files have fractions.
            for line in open(afm, errors="replace"):
                t = line.split()
                if len(t) >= 4 and t[0] == "KPX" and t[1] in names and t[2] in names:
                    self.kern[(names[t[1]], names[t[2]])] = float(t[3]) / 1000
            self.kern_source = "AFM"

    def bitmap(self, cp):
        """The set of inked pixels (x, y) of the character, unhinted at PPEM."""
        self.face.set_pixel_sizes(0, PPEM)
        self.face.load_glyph(self.glyph[cp], freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_RENDER)
        g = self.face.glyph
        b = g.bitmap
        if b.width == 0 or b.rows == 0:
            return None
        a = numpy.array(b.buffer, dtype=numpy.uint8).reshape(b.rows, b.pitch)[:, :b.width] >= 128
        return a, g.bitmap_left, g.bitmap_top


def iou(p, q):
    if p is None or q is None:
        return None if p is None and q is None else 0.0
    (a, al, at), (b, bl, bt) = p, q
    left, top = min(al, bl), max(at, bt)
    right = max(al + a.shape[1], bl + b.shape[1])
    bottom = min(at - a.shape[0], bt - b.shape[0])
    A = numpy.zeros((top - bottom, right - left), dtype=bool)
    B = numpy.zeros_like(A)
    A[top - at:top - at + a.shape[0], al - left:al - left + a.shape[1]] = a
    B[top - bt:top - bt + b.shape[0], bl - left:bl - left + b.shape[1]] = b
    union = numpy.logical_or(A, B).sum()
    return 1.0 if union == 0 else numpy.logical_and(A, B).sum() / union


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True, errors="replace")
    return p.returncode, p.stdout + p.stderr


class Checker:
    def __init__(self, label):
        self.label = label
        self.faults = []

    def fault(self, kind, text):
        self.faults.append("%s %s: %s" % (self.label, kind, text))


def valid_sfnt(c, kind, path):
    rc, out = run(["ots-sanitize", path])
    if rc != 0:
        c.fault(kind, "ots-sanitize: " + out.strip()[-400:])
    elif "caretOffset" in out:  # a value OTS corrects
        c.fault(kind, "ots-sanitize corrects: " + out.strip()[-400:])
    f = TTFont(path)
    for tag in f.keys():
        if tag != "GlyphOrder":
            try:
                f[tag]
            except Exception as e:  # a table fontTools cannot read
                c.fault(kind, "fontTools cannot read %s: %s" % (tag, e))
    face = freetype.Face(path)
    face.set_pixel_sizes(0, 12)
    for i in range(face.num_glyphs):
        try:
            face.load_glyph(i, freetype.FT_LOAD_DEFAULT)
        except freetype.FT_Exception as e:
            c.fault(kind, "FreeType cannot load glyph %d: %s" % (i, e))
            break


def valid_type1(c, kind, pfb, afm, pfm):
    rc, out = run(["t1lint", pfb])
    if rc != 0 or "error" in out.lower():
        c.fault(kind, "t1lint: " + out.strip()[-400:])
    a = afmLib.AFM(afm)
    name = a.FontName
    ps = ("(%s) (r) file .loadfont /%s findfont 50 scalefont setfont 0 /n 0 def "
          "currentfont /CharStrings get { pop 100 100 moveto glyphshow /n n 1 add def } forall "
          "n = quit" % (pfb, name))
    rc, out = run(["gs", "-q", "-dNOSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "-c", ps])
    if rc != 0 or not out.strip().split()[-1:] or not out.strip().split()[-1].isdigit():
        c.fault(kind, "Ghostscript: " + out.strip()[-400:])
    elif int(out.strip().split()[-1]) < len(a._chars):
        c.fault(kind, "Ghostscript shows %s glyphs of %d" % (out.strip().split()[-1], len(a._chars)))
    data = open(pfm, "rb").read()
    if len(data) < 117 or int.from_bytes(data[0:2], "little") != 256 or \
            int.from_bytes(data[2:6], "little") != len(data):
        c.fault(kind, "PFM header: version or size wrong")


def compare(c, kind, src, out, figures):
    """Characters, widths, kerning and overlap of an output against the source."""
    src_cps, out_cps = set(src.glyph), set(out.glyph)
    placed = {cp for cp in src_cps if cp in CHA_CODES}
    lost = sorted(placed - out_cps)
    extra = sorted(out_cps - src_cps)
    if lost:
        c.fault(kind, "%d characters lost: %s" % (len(lost), " ".join("U+%04X" % x for x in lost[:20])))
    if extra:
        c.fault(kind, "%d characters the source lacks: %s" % (len(extra), " ".join("U+%04X" % x for x in extra[:20])))
    kept = sorted(placed & out_cps)
    # Widths: within a unit of the output, beyond the rounding to the body and back.
    wrong = [cp for cp in kept if abs(src.width[cp] - out.width[cp]) * out.upem > 1.01]
    if wrong:
        c.fault(kind, "%d advance widths differ: %s" % (len(wrong), " ".join(
            "U+%04X %.0f/%.0f" % (cp, src.width[cp] * out.upem, out.width[cp] * out.upem) for cp in wrong[:10])))
    # Kerning: every source pair of kept characters, with its value.
    want = {p: v for p, v in src.kern.items() if v != 0 and p[0] in out_cps and p[1] in out_cps}
    missing = [p for p in want if p not in out.kern]
    off = [p for p in want if p in out.kern and abs(want[p] - out.kern[p]) * out.upem > 1.01]
    if missing or off:
        c.fault(kind, "%d of %d kerning pairs missing, %d with another value: %s" % (
            len(missing), len(want), len(off), " ".join("U+%04X/U+%04X" % p for p in (missing + off)[:10])))
    # One underline: the outputs' (the AFM's too) within 1.5 units of 1000 of the source's.
    lines = [("", out.underline)] + ([("AFM ", out.afm_underline)] if hasattr(out, "afm_underline") else [])
    for what, line in lines:
        if src.underline and line and max(abs(a - b) for a, b in zip(src.underline, line)) > 0.0015:
            c.fault(kind, "%sunderline (top, thickness) %.0f %.0f, the source's %.0f %.0f (of 1000)" % (
                what, line[0] * 1000, line[1] * 1000, src.underline[0] * 1000, src.underline[1] * 1000))
    # One italic angle, the source's, to its tenth of a degree; the caret from its whole degrees.
    for what, angle in sorted(out.angles.items()):
        if abs(angle - src.angle) > (1.0001 if what == "hhea caret" else 0.1001):
            c.fault(kind, "%s italic angle %.2f, the source's %.2f" % (what, angle, src.angle))
    # The source's revision in every sfnt output, and its version text named once.
    if hasattr(src, "revision") and hasattr(out, "revision") and abs(src.revision - out.revision) > 0.0011:
        c.fault(kind, "head.fontRevision %.4f, the source's %.4f" % (out.revision, src.revision))
    if getattr(out, "version_name", "").lower().startswith("version version"):
        c.fault(kind, "name 5 \"%s\"" % out.version_name)
    # Every glyph named once; the glyphs of the characters and at most the few a font needs
    # beside them (.notdef, .null, nonmarkingreturn, space).
    if out.twice:
        c.fault(kind, "glyph names given twice: %s" % " ".join(out.twice[:10]))
    if out.glyph_count > len(out_cps) + 4:
        c.fault(kind, "%d glyphs for %d characters" % (out.glyph_count, len(out_cps)))
    # Overlap of the outlines.
    ious = []
    low = []
    for cp in kept:
        v = iou(src.bitmap(cp), out.bitmap(cp))
        if v is None:
            continue
        ious.append(v)
        if v < 0.99:
            low.append((v, cp))
    low.sort()
    floor = [(v, cp) for v, cp in low if v < IOU_FLOOR]
    if floor:
        c.fault(kind, "%d glyphs below the overlap floor %.2f: %s" % (
            len(floor), IOU_FLOOR, " ".join("U+%04X:%.2f" % (cp, v) for v, cp in floor[:10])))
    figures.append({
        "kind": kind, "chars": len(kept), "lost": len(lost), "extra": len(extra), "widths": len(wrong),
        "pairs": len(want), "kept_pairs": len(want) - len(missing) - len(off), "iou_median":
            statistics.median(ious) if ious else 1.0, "iou_min": low[0][0] if low else (min(ious) if ious else 1.0),
        "below": len(low), "worst": " ".join("U+%04X:%.2f" % (cp, v) for v, cp in low[:5])})
    return ious


def subset(source, out, text, renames):
    """A subset of the characters of text with their kerning (kern table and GPOS), the
    glyph names kept; renames (OLD=NEW) then give glyphs other names; "retain-gids" keeps
    the glyph numbers of the source (and so its character map's segments)."""
    import io
    import re
    from fontTools import subset as ftsubset
    options = ftsubset.Options()
    options.retain_gids = "retain-gids" in renames
    renames = [r for r in renames if r != "retain-gids"]
    options.glyph_names = True
    options.notdef_outline = True
    options.layout_features = ["kern"]
    options.drop_tables = [t for t in options.drop_tables if t != "kern"]
    font = ftsubset.load_font(source, options)
    s = ftsubset.Subsetter(options)
    s.populate(text=text)
    s.subset(font)
    if options.retain_gids:
        # the emptied places keep their names, which the import would take for characters
        mapped = set(font.getBestCmap().values()) | {".notdef"}
        renames = renames + ["%s=gap%d" % (n, i) for i, n in enumerate(font.getGlyphOrder()) if n not in mapped]
    # The subsetter drops the kern table: its pairs of the glyphs kept, made anew.
    whole = TTFont(source)
    if "kern" in whole:
        from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
        from fontTools.ttLib import newTable
        kept = set(font.getGlyphOrder())
        table = KernTable_format_0()
        table.version, table.coverage, table.format, table.tupleIndex = 0, 1, 0, 0
        table.kernTable = {p: v for t in whole["kern"].kernTables if getattr(t, "format", 0) == 0
                           for p, v in t.kernTable.items() if p[0] in kept and p[1] in kept}
        font["kern"] = newTable("kern")
        font["kern"].version = 0
        font["kern"].kernTables = [table]
    if renames:
        xml = io.StringIO()
        font.saveXML(xml)
        dump = xml.getvalue()
        for r in renames:
            old, new = r.split("=")
            dump = re.sub(r'(?<=["\s])%s(?=["\s])' % re.escape(old), new, dump)
        font = TTFont()
        font.importXML(io.StringIO(dump))
    font.save(out)


def contours(glyphs, name):
    """The contours of a glyph, each the set of its points (composites drawn out)."""
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    pen = DecomposingRecordingPen(glyphs)
    glyphs[name].draw(pen)
    found, points = [], []
    for op, args in pen.value:
        if op == "moveTo" and points:
            found.append(frozenset(points))
            points = []
        points.extend((round(x, 3), round(y, 3)) for x, y in args)
    if points:
        found.append(frozenset(points))
    return found


def parts(path, base, names):
    """1 when a glyph of names lacks one of base's contours at its place."""
    if path.lower().endswith((".pfb", ".pfa")):
        glyphs = t1Lib.T1Font(path).getGlyphSet()
    else:
        glyphs = TTFont(path).getGlyphSet()
    want = contours(glyphs, base)
    bad = 0
    for name in names:
        have = contours(glyphs, name)
        lost = [c for c in want if c not in have]
        if lost:
            bad = 1
            near = [sorted(c)[:4] for c in have if len(c) == len(lost[0])]
            print("%s lacks %d of the %d contours of %s: %s; it has %s" % (
                name, len(lost), len(want), base, sorted(lost[0])[:4], near[:2]))
    return bad


def main():
    if sys.argv[1] == "subset":
        subset(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
        return
    if sys.argv[1] == "parts":
        sys.exit(parts(sys.argv[2], sys.argv[3], sys.argv[4:]))
    if sys.argv[1] == "kern":
        # the kerning pairs of a TrueType or OpenType font by glyph name, one a line
        f = TTFont(sys.argv[2])
        pairs = dict(gpos_pairs(f))
        for t in (f["kern"].kernTables if "kern" in f else []):
            pairs.update(getattr(t, "kernTable", {}))
        for (l, r), v in sorted(pairs.items()):
            print(l, r, v)
        return
    source, folder, label = sys.argv[1:4]
    c = Checker(label)
    afm = None
    if source.lower().endswith(".pfb"):
        guess = source.replace("/fonts/type1/", "/fonts/afm/")[:-4] + ".afm"
        afm = guess if os.path.exists(guess) else None
    src = Font(source, afm)
    figures = []
    kinds = [("truetype", "*.ttf"), ("type1", "*.pfb"), ("cff", "*.otf"), ("opentype-tt", "*.ttf")]
    for kind, pattern in kinds:
        found = glob.glob(os.path.join(folder, kind, pattern))
        if len(found) != 1:
            c.fault(kind, "no output")
            continue
        path = found[0]
        if kind == "type1":
            base = path[:-4]
            for ext in (".afm", ".pfm"):
                if not os.path.exists(base + ext):
                    c.fault(kind, "no " + ext)
            if c.faults and c.faults[-1].endswith(("no .afm", "no .pfm")):
                continue
            valid_type1(c, kind, path, base + ".afm", base + ".pfm")
            out = Font(path, base + ".afm")
        else:
            valid_sfnt(c, kind, path)
            out = Font(path)
        compare(c, kind, src, out, figures)
    print("%-22s %-12s %6s %5s %5s %6s %11s %8s %8s %6s  %s" % (
        "font", "kind", "chars", "lost", "extra", "widths", "kern pairs", "IoU med", "IoU min", "<0.99", "worst"))
    for f in figures:
        print("%-22s %-12s %6d %5d %5d %6d %5d/%-5d %8.4f %8.4f %6d  %s" % (
            label, f["kind"], f["chars"], f["lost"], f["extra"], f["widths"], f["kept_pairs"], f["pairs"],
            f["iou_median"], f["iou_min"], f["below"], f["worst"]))
    print("%-22s source kerning: %s, %d pairs" % (label, src.kern_source, len(src.kern)))
    for f in c.faults:
        print(f, file=sys.stderr)
    sys.exit(1 if c.faults else 0)


if __name__ == "__main__":
    main()
