#!/usr/bin/python3
# Checks of the export roads' OpenType fonts with fontTools:
#   subset SRC TEXT OUT.ttf OUT.n2g   a TrueType subset without layout tables, its .n2g
#   drop FONT TAG OUT                 the font without one table
#   n2g FONT OUT.n2g [NAME INDEX]     the .n2g of a font's glyph order (plus one line)
#   pairs FONT [N2G]                  the GPOS kern pairs "left right value", sorted
#   afm AFM                           the KPX pairs of an AFM, the same way
#   subrs FONT                        the number of CFF subroutines, global and local
import math
import sys

from fontTools.ttLib import TTFont


def write_n2g(order, path, extra=None):
    with open(path, "w") as f:
        f.write("C character mapping file ;;\nVersion 002.000;;\nStarttable;;\nGlyInd;PSName\n")
        for i, name in enumerate(order):
            f.write("%d; %s\n" % (i, name))
        if extra:
            f.write("%s; %s\n" % (extra[1], extra[0]))
        f.write("Endtable;;\n")


def pairs(font):
    out = set()
    if "GPOS" not in font:
        return out
    for lookup in font["GPOS"].table.LookupList.Lookup:
        subtables = lookup.SubTable
        if lookup.LookupType == 9:
            subtables = [s.ExtSubTable for s in subtables]
        for st in subtables:
            if getattr(st, "LookupType", 2) != 2 and lookup.LookupType != 9:
                continue
            cov = st.Coverage.glyphs
            if st.Format == 1:
                for first, ps in zip(cov, st.PairSet):
                    for r in ps.PairValueRecord:
                        v = getattr(r.Value1, "XAdvance", 0) if r.Value1 is not None else 0
                        out.add((first, r.SecondGlyph, v or 0))
            elif st.Format == 2:
                c1, c2 = st.ClassDef1.classDefs, st.ClassDef2.classDefs
                order = font.getGlyphOrder()
                for first in cov:
                    k1 = c1.get(first, 0)
                    for second in order:
                        k2 = c2.get(second, 0)
                        r = st.Class1Record[k1].Class2Record[k2]
                        v = getattr(r.Value1, "XAdvance", 0) if r.Value1 is not None else 0
                        if v:
                            out.add((first, second, v))
    return out


def main():
    cmd = sys.argv[1]
    if cmd == "subset":
        from fontTools import subset
        src, text, out, n2g = sys.argv[2:6]
        options = subset.Options()
        options.glyph_names = True
        options.layout_features = []
        options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern"]
        options.notdef_outline = True
        font = subset.load_font(src, options)
        s = subset.Subsetter(options)
        s.populate(text=text)
        s.subset(font)
        subset.save_font(font, out, options)
        write_n2g(TTFont(out).getGlyphOrder(), n2g)
    elif cmd == "drop":
        font = TTFont(sys.argv[2])
        del font[sys.argv[3]]
        font.save(sys.argv[4])
    elif cmd == "n2g":
        extra = (sys.argv[4], sys.argv[5]) if len(sys.argv) > 5 else None
        write_n2g(TTFont(sys.argv[2]).getGlyphOrder(), sys.argv[3], extra)
    elif cmd == "pairs":
        font = TTFont(sys.argv[2])
        if len(sys.argv) > 3:
            names = {}
            for line in open(sys.argv[3]):
                p = line.split(";")
                if len(p) == 2 and p[0].strip().isdigit():
                    names.setdefault(int(p[0]), p[1].strip())
            count = max(names) + 1
            font.setGlyphOrder([names.get(i, ".g%d" % i) for i in range(count)])
        for p in sorted(pairs(font)):
            print("%s %s %d" % p)
    elif cmd == "afm":
        out = set()
        for line in open(sys.argv[2], errors="replace"):
            t = line.split()
            if len(t) >= 4 and t[0] == "KPX":
                v = float(t[3])
                out.add((t[1], t[2], int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)))
        for p in sorted(out):
            print("%s %s %d" % p)
    elif cmd == "subrs":
        cff = TTFont(sys.argv[2])["CFF "].cff
        top = cff.topDictIndex[0]
        local = getattr(top.Private, "Subrs", None)
        print(len(cff.GlobalSubrs) + (len(local) if local is not None else 0))
    else:
        sys.exit("unknown command " + cmd)


if __name__ == "__main__":
    main()
