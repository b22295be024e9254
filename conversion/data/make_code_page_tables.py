#!/usr/bin/python3
"""Writes conversion/truetype/src/cmap/code_page_tables.cpp: for each code page that the OS/2
table's code page ranges test, the Unicode value of every byte code (0 where the code is
not tested), from Python's codecs with the differences the TrueType run makes.

    make_code_page_tables.py OUTPUT.cpp
"""
import sys


def table(codec):
    out = []
    for b in range(256):
        if b < 0x20 or b == 0x7F:
            out.append(0)
            continue
        try:
            u = ord(bytes([b]).decode(codec))
        except UnicodeDecodeError:
            u = 0
        if u == 0x20AC:
            u = 0
        out.append(u)
    return out


def main():
    pages = []
    t = table("cp1252")
    t[0x8E] = t[0x9E] = 0
    pages.append(("1252", 0, t))
    pages.append(("1250", 1, table("cp1250")))
    pages.append(("1251", 2, table("cp1251")))
    t = table("cp1253")
    t[0xAA], t[0xAF], t[0xB4], t[0xDA], t[0xDB] = 0xAA, 0x2212, 0xB4, 0xCF, 0x178
    pages.append(("1253", 3, t))
    pages.append(("1254", 4, table("cp1254")))
    t = table("cp1257")
    for b in (0x8D, 0x8E, 0x8F, 0x9D, 0x9E, 0xB4, 0xFF):
        t[b] = 0
    pages.append(("1257", 7, t))
    t = table("mac_roman")
    for b, u in ((0xBD, 0x2126), (0xCA, 0x20), (0xDA, 0x2215), (0xDB, 0xA4), (0xDE, 0xF001), (0xDF, 0xF002),
                 (0xE1, 0x2219), (0xF0, 0x20), (0xF8, 0x2C9)):
        t[b] = u
    pages.append(("Macintosh Roman", 29, t))
    sym = [0] * 256
    values = list(range(0xF020, 0xF076)) + list(range(0xF077, 0xF07F)) + list(range(0xF0A3, 0xF0B2)) + \
        list(range(0xF0B3, 0xF0FF))
    assert len(values) == 185
    for v in values:
        sym[v - 0xF000] = v
    pages.append(("Symbol", 31, sym))
    lines = ["// Written by conversion/data/make_code_page_tables.py: the code pages of the OS/2",
             "// table's code page ranges, the Unicode value of each byte code (0: not tested).",
             '#include "code_page_tables.h"', "", "namespace truetype_tables {",
             "const CodePageTable kCodePages[8] = {"]
    for name, bit, t in pages:
        lines.append("    {%d, {  // %s" % (bit, name))
        for i in range(0, 256, 8):
            lines.append("        " + ", ".join("0x%04X" % v for v in t[i:i + 8]) + ",")
        lines.append("    }},")
    lines += ["};", "}  // namespace truetype_tables", ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
