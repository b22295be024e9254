#!/usr/bin/python3
"""Prints the box of glyphs ("glyph box xmin 0") and their stem hints of glyphs as the font's own charstrings give them, read with
fontTools and followed through their subroutines: one line "glyph v|h position width straight" a
hint (every hint of the glyph once, hint replacement included; Type 1 vstems from the
origin) with 1 when both its edges are straight lines of the outline that face each other, else 0.
Usage: stem_hints.py font.pfb|font.otf glyph..."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "metrics"))
from check_glyph_outlines import t1_stems  # noqa: E402


def type1_hints(font, name):
    """The stems of a Type 1 glyph, vstems moved by its side bearing."""
    cs = font["CharStrings"][name]
    cs.decompile()
    stack = []
    for tok in cs.program:  # the side bearing of hsbw or sbw
        if tok in ("hsbw", "sbw"):
            break
        if tok == "div":
            b, a = stack.pop(), stack.pop()
            stack.append(a / b)
        elif not isinstance(tok, str):
            stack.append(tok)
    sbx = stack[0] if stack else 0
    return [(op[0], p + (sbx if op[0] == "v" else 0), w)
            for op, p, w in t1_stems(font["CharStrings"], font["Private"]["Subrs"], name)]


def cff_hints(top, name):
    gsubrs = top.GlobalSubrs
    lsubrs = getattr(top.Private, "Subrs", [])

    def bias(subrs):
        n = len(subrs)
        return 107 if n < 1240 else 1131 if n < 33900 else 32768

    hints = []
    count = {"stems": 0}

    def add(kind, args):
        pos = 0.0
        for k in range(0, len(args) - 1, 2):
            pos += args[k]
            hints.append((kind, pos, args[k + 1]))
            pos += args[k + 1]
        count["stems"] += len(args) // 2

    def run(cs, stack, first):
        cs.decompile()
        for tok in cs.program:
            if not isinstance(tok, str):
                stack.append(tok)
                continue
            if tok in ("callsubr", "callgsubr"):
                subrs = lsubrs if tok == "callsubr" else gsubrs
                if run(subrs[int(stack.pop()) + bias(subrs)], stack, first) == "endchar":
                    return "endchar"
                continue
            if tok == "return":
                return "return"
            if tok in ("hstem", "hstemhm", "vstem", "vstemhm", "hintmask", "cntrmask"):
                args = list(stack)
                if first[0] and len(args) % 2:
                    args = args[1:]
                first[0] = False
                kind = "h" if tok.startswith("h") and tok not in ("hintmask",) else "v"
                if args:
                    add(kind, args)
            elif tok in ("rmoveto", "hmoveto", "vmoveto", "endchar"):
                first[0] = False
            if tok == "endchar":
                return "endchar"
            del stack[:]
        return None

    run(top.CharStrings[name], [], [True])
    return hints


def main():
    path, names = sys.argv[1], sys.argv[2:]
    from fontTools.pens.boundsPen import BoundsPen
    if path.endswith((".pfb", ".pfa")):
        from fontTools.t1Lib import T1Font
        font = T1Font(path)
        font.parse()
        get = lambda n: type1_hints(font, n)
        glyphs = font["CharStrings"]
    else:
        from fontTools.ttLib import TTFont
        tt = TTFont(path)
        cff = tt["CFF "].cff
        top = cff[cff.fontNames[0]]
        get = lambda n: cff_hints(top, n)
        glyphs = tt.getGlyphSet()
    from fontTools.pens.recordingPen import RecordingPen
    for n in names:
        pen = BoundsPen(glyphs)
        glyphs[n].draw(pen)
        print(n, "box", float(pen.bounds[0]), 0.0, 1)
        rec = RecordingPen()
        glyphs[n].draw(rec)
        lines, at = [], None
        for op, pts in rec.value:
            if op == "lineTo" and at is not None:
                lines.append((at, pts[-1]))
            if op == "closePath" and at is not None and start is not None:
                lines.append((at, start))
            if op == "moveTo":
                start = pts[-1]
            at = pts[-1] if pts else at

        def spans(kind, v):
            k = 1 if kind == "h" else 0
            return [sorted((a[1 - k], b[1 - k])) for a, b in lines if a[k] == b[k] == v and a != b]

        def straight(kind, lo, hi):
            # Both edges straight, facing each other over some length.
            return any(min(s[1], t[1]) > max(s[0], t[0]) for s in spans(kind, lo) for t in spans(kind, hi))

        seen = set()
        for kind, p, w in get(n):
            if (kind, p, w) in seen:
                continue
            seen.add((kind, p, w))
            lo, hi = (p + w, -w) if w < 0 else (p, w)
            both = straight(kind, lo, lo + hi)
            print(n, kind, float(lo), float(hi), 1 if both else 0)


if __name__ == "__main__":
    main()
