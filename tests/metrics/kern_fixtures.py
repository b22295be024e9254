"""Layout tables and kern pair files made from real fonts for the kerning checks.

A layout (CHA) gets one row per glyph that the font's Unicode cmap reaches (its first
code), named after the Adobe Glyph List (uniXXXX otherwise), with the Windows-1252 code as
ANNum and the Mac Roman code as QDNum; a kern pair file (KRN) lists the font's kern pairs
by those names.
"""
from fontTools import agl
from fontTools.ttLib import TTFont


def glyph_name(u):
    return agl.UV2AGL.get(u, "uni%04X" % u if u <= 0xFFFF else "u%06X" % u)


def byte_code(u, codec):
    try:
        b = chr(u).encode(codec)
    except (UnicodeEncodeError, ValueError):
        return ""
    return str(b[0]) if len(b) == 1 else ""


def layout_rows(font, extra=None):
    """(korrin, name, unicode, annum, qdnum, glyph) of every reached glyph, by code."""
    cmap = font.getBestCmap()
    order = font.getGlyphOrder()
    gid = {n: i for i, n in enumerate(order)}
    extra = extra or {}
    seen, rows = set(), []
    for u in sorted(cmap):
        if u > 0xFFFF:
            continue
        g = gid[cmap[u]]
        if g == 0 or (g in seen and u not in extra):
            continue
        seen.add(g)
        rows.append((len(rows) + 1, extra.get(u, glyph_name(u)), u, byte_code(u, "cp1252"), byte_code(u, "mac_roman"), g))
    return rows


def write_cha(path, rows):
    with open(path, "w") as f:
        f.write("C layout made from a font's cmap ;;\nVersion 002.000;;\nStarttable;;\n")
        f.write("KorrinNum;PSName;UNINum;ANNum;QDNum\n")
        for k, name, u, an, qd, _ in rows:
            f.write("%d;%s;x%04X;%s;%s\n" % (k, name, u, an, qd))
        f.write("Endtable;;\n")


def kern_pairs(font):
    """The font's format-0 kern pairs as (left glyph, right glyph, value)."""
    order = font.getGlyphOrder()
    gid = {n: i for i, n in enumerate(order)}
    out = []
    for t in font["kern"].kernTables:
        if t.format == 0:
            out += [(gid[a], gid[b], v) for (a, b), v in t.kernTable.items()]
    return out


def write_krn(path, rows, pairs):
    names = {g: name for _, name, _, _, _, g in rows}
    lines = ["StartFontMetrics 2.0", "StartKernData", "StartKernPairs %d" % len(pairs)]
    n = 0
    for a, b, v in sorted(pairs):
        if a in names and b in names:
            lines.append("KPX %s %s %d" % (names[a], names[b], v))
            n += 1
    lines += ["EndKernPairs", "EndKernData", "EndFontMetrics"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return n
