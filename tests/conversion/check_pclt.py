#!/usr/bin/python3
"""The PCLT table of a font the TrueType run wrote, read through fontTools.

    check_pclt.py FONT
Runs ots-sanitize on the font; checks the pitch, x-height and cap height against the
font's own glyphs (the space's advance, the tops of x and H); prints "no PCLT" or the
other fields, one "name value" line each. Exit status 1 when a check fails.
"""
import struct
import subprocess
import sys

from fontTools.ttLib import TTFont

path = sys.argv[1]
rc = subprocess.run(["ots-sanitize", path], capture_output=True, text=True)
if rc.returncode != 0:
    print("ots-sanitize: " + (rc.stdout + rc.stderr).strip()[-400:])
    sys.exit(1)
font = TTFont(path)
if "PCLT" not in font:
    print("no PCLT")
    sys.exit(0)
# This fontTools keeps the table as its bytes: the fields by their big-endian layout.
data = font.getTableData("PCLT")
if len(data) != 54:
    print("PCLT of %d bytes" % len(data))
    sys.exit(1)
fields = struct.unpack(">IIHHHHHH16s8s6sbbBB", data)


class Pclt:
    pass


p = Pclt()
for key, value in zip(["version", "fontNumber", "pitch", "xHeight", "style", "typeFamily", "capHeight",
                       "symbolSet", "typeface", "characterComplement", "fileName", "strokeWeight",
                       "widthType", "serifStyle", "reserved"], fields):
    setattr(p, key, value)
cmap = font.getBestCmap()
glyf = font["glyf"]


def top(code):
    name = cmap.get(code)
    if name is None:
        return 0
    g = glyf[name]
    return getattr(g, "yMax", 0) if g.numberOfContours else 0


expect = {
    "pitch": font["hmtx"][cmap[32]][0] if 32 in cmap else 0,
    "xHeight": top(ord("x")),
    "capHeight": top(ord("H")),
}
failed = False
for key, value in expect.items():
    if getattr(p, key) != value:
        print("%s %d, the glyphs give %d" % (key, getattr(p, key), value))
        failed = True
typeface = p.typeface if isinstance(p.typeface, bytes) else p.typeface.encode("latin-1")
complement = p.characterComplement if isinstance(p.characterComplement, bytes) else p.characterComplement.encode("latin-1")
name = p.fileName if isinstance(p.fileName, bytes) else p.fileName.encode("latin-1")
print("version 0x%08x" % p.version)
print("fontNumber %d" % p.fontNumber)
print("style %d" % p.style)
print("typeFamily %d" % p.typeFamily)
print("typeface [%s]" % typeface.decode("latin-1").replace("\0", "_"))
print("characterComplement %s" % complement.hex())
print("fileName [%s]" % name.decode("latin-1").replace("\0", "_"))
print("strokeWeight %d" % p.strokeWeight)
print("widthType %d" % p.widthType)
print("serifStyle %d" % p.serifStyle)
sys.exit(1 if failed else 0)
