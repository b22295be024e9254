#!/usr/bin/python3
"""Makes the small fonts of the TrueType and CFF import tests (fontTools FontBuilder).

    make_import_fixtures.py OUTDIR

tiny.ttf: .notdef, A (a triangle), O (two quadratic contours, one starting off-curve),
H, x, underscore, Aring (a composite of A and ring, placed by offsets), ring, and
Adieresis (a composite whose component is itself the composite Aring), a format-4 cmap,
a format-0 kern table. tiny.otf: the same glyphs as CFF charstrings (no composites).
"""
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0
from fontTools.ttLib import newTable

out = sys.argv[1]
order = [".notdef", "A", "O", "H", "x", "underscore", "ring", "Aring", "Adieresis"]
cmap = {0x41: "A", 0x4F: "O", 0x48: "H", 0x78: "x", 0x5F: "underscore", 0x2DA: "ring",
        0xC5: "Aring", 0xC4: "Adieresis"}
adv = {".notdef": 500, "A": 600, "O": 700, "H": 650, "x": 500, "underscore": 500,
       "ring": 300, "Aring": 600, "Adieresis": 600}


def draw(pen, name, quadratic):
    if name == "A":
        pen.moveTo((50, 0)); pen.lineTo((300, 700)); pen.lineTo((550, 0)); pen.closePath()
    elif name == "O":
        if quadratic:
            # outer: starts off-curve, all off-curve (implied points)
            pen.qCurveTo((50, 350), (50, 700), (650, 700), (650, 0), (50, 0), None)
            pen.closePath()
            pen.moveTo((350, 100)); pen.qCurveTo((150, 100), (150, 350))
            pen.qCurveTo((150, 600), (350, 600)); pen.qCurveTo((550, 600), (550, 350))
            pen.qCurveTo((550, 100), (350, 100)); pen.closePath()
        else:
            pen.moveTo((350, 0)); pen.curveTo((100, 0), (50, 200), (50, 350))
            pen.curveTo((50, 500), (100, 700), (350, 700)); pen.curveTo((600, 700), (650, 500), (650, 350))
            pen.curveTo((650, 200), (600, 0), (350, 0)); pen.closePath()
    elif name == "H":
        pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((150, 700)); pen.lineTo((150, 400))
        pen.lineTo((500, 400)); pen.lineTo((500, 700)); pen.lineTo((600, 700)); pen.lineTo((600, 0))
        pen.lineTo((500, 0)); pen.lineTo((500, 300)); pen.lineTo((150, 300)); pen.lineTo((150, 0))
        pen.closePath()
    elif name == "x":
        pen.moveTo((50, 0)); pen.lineTo((250, 250)); pen.lineTo((50, 500)); pen.lineTo((150, 500))
        pen.lineTo((450, 0)); pen.closePath()
    elif name == "underscore":
        pen.moveTo((0, -150)); pen.lineTo((0, -100)); pen.lineTo((500, -100)); pen.lineTo((500, -150))
        pen.closePath()
    elif name == "ring":
        pen.moveTo((150, 750)); pen.lineTo((100, 800)); pen.lineTo((150, 850)); pen.lineTo((200, 800))
        pen.closePath()
    elif name == ".notdef":
        pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((450, 700)); pen.lineTo((450, 0))
        pen.closePath()


def names(fb, family):
    fb.setupNameTable({"familyName": family, "styleName": "Regular",
                       "uniqueFontIdentifier": family + " test 1.0",
                       "psName": family + "-Regular", "copyright": "Test copyright"})


def ttf():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    glyphs = {}
    for n in order:
        pen = TTGlyphPen(None)
        if n in ("Aring", "Adieresis"):
            pen = TTGlyphPen({k: None for k in order})
        if n == "Aring":
            pen.addComponent("A", (1, 0, 0, 1, 0, 0)); pen.addComponent("ring", (1, 0, 0, 1, 150, 0))
        elif n == "Adieresis":
            pen.addComponent("Aring", (1, 0, 0, 1, 10, 20))
        else:
            draw(pen, n, True)
        glyphs[n] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (adv[n], 0) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=850, usWinDescent=250)
    fb.setupPost()
    names(fb, "Tiny")
    font = fb.font
    # the glyf bboxes and hmtx lsb
    font["glyf"].compile(font)
    for n in order:
        g = font["glyf"][n]
        g.recalcBounds(font["glyf"])
        font["hmtx"][n] = (adv[n], getattr(g, "xMin", 0))
    kern = newTable("kern")
    kern.version = 0
    st = KernTable_format_0()
    st.version = 0; st.coverage = 1; st.format = 0
    st.kernTable = {("A", "O"): -40, ("H", "x"): 15}
    kern.kernTables = [st]
    font["kern"] = kern
    font.save(out + "/tiny.ttf")


def otf():
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    cs = {}
    for n in order:
        pen = T2CharStringPen(adv[n], None)
        if n in ("Aring", "Adieresis"):
            draw(pen, "A", False); draw(pen, "ring", False)
        else:
            draw(pen, n, False)
        cs[n] = pen.getCharString()
    fb.setupCFF("Tiny-Regular", {"FullName": "Tiny Regular", "FamilyName": "Tiny",
                                 "Notice": "Test notice", "Copyright": "Test copyright"}, cs, {})
    fb.setupHorizontalMetrics({n: (adv[n], 0) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=850, usWinDescent=250)
    fb.setupPost()
    names(fb, "Tiny")
    fb.font.save(out + "/tiny.otf")


ttf()
otf()


def bad_otf():
    """bad.otf: A pushes 60 numbers (stack overflow), O calls a subroutine that calls
    itself (recursion), H calls a subroutine outside Subrs, x is a good glyph."""
    from fontTools.misc.psCharStrings import T2CharString
    from fontTools.cffLib import SubrsIndex
    from fontTools.ttLib import TTFont
    import io
    f = TTFont(out + "/tiny.otf", recalcBBoxes=False)
    cff = f["CFF "].cff
    top = cff.topDictIndex[0]
    priv = top.Private
    subrs = SubrsIndex()
    subrs.append(T2CharString(program=[-107, "callsubr"]))
    priv.Subrs = subrs
    cs = top.CharStrings
    cs["A"].program = [1] * 60 + ["endchar"]
    cs["O"].program = [500, 0, 0, "rmoveto", -107, "callsubr", "endchar"]
    cs["H"].program = [650, 0, 0, "rmoveto", 40, "callsubr", "endchar"]
    for n in ("A", "O", "H"):
        cs[n].private = priv
        cs[n].bytecode = None
    buf = io.BytesIO()
    f.save(buf)
    open(out + "/bad.otf", "wb").write(buf.getvalue())


bad_otf()
