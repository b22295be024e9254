#!/usr/bin/python3
"""Checks the interpreter's Type 1 glyphs against fontTools and Ghostscript.

lmr10 (lmodern) is turned into PFA with t1ascii and embedded in a PostScript file that
shows every glyph its Encoding reaches at 1000 pt with charpath and lists the path with
pathforall; the interpreter (psrun) and Ghostscript run the same file.
  - Against fontTools' T1Font (recording pen): the same moves, lines, curves and closes,
    every point within 1e-3 units.
  - Against Ghostscript: every point within 0.5 units of one of Ghostscript's points of
    the same glyph and back (its fixed-point coordinates).
  - stringwidth of each glyph is lmr10.afm's width times the size (within 1e-3).
Usage: t1_glyphs_check.py <psrun> <scratch folder>
"""
import math
import os
import subprocess
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.t1Lib import T1Font

LM = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb"
AFM = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm"

LIST = r"""
/.p { 20 string cvs print ( ) print } def
/.list { { (m ) print exch .p .p (\n) print } { (l ) print exch .p .p (\n) print }
  { (c ) print 6 -2 roll exch .p .p 4 -2 roll exch .p .p exch .p .p (\n) print }
  { (h\n) print } pathforall } def
"""


def afm_widths():
    widths = {}
    for line in open(AFM, encoding="latin-1"):
        if line.startswith("C "):
            fields = dict(p.strip().split(" ", 1) for p in line.split(";") if p.strip())
            widths[fields["N"]] = float(fields["WX"])
    return widths


def program(pfa, codes):
    body = [open(pfa, encoding="latin-1").read(), LIST,
            "/LMRoman10-Regular findfont 1000 scalefont setfont"]
    for code in codes:
        body.append(f"newpath 0 0 moveto (G {code}\\n) print <{code:02x}> false charpath .list")
        body.append(f"(W ) print <{code:02x}> stringwidth pop .p (\\n) print")
    return "\n".join(body) + "\n"


def parse(out):
    glyphs, widths = {}, {}
    current = None
    for line in out.splitlines():
        w = line.split()
        if not w:
            continue
        if w[0] == "G":
            current = int(w[1])
            glyphs[current] = []
        elif w[0] == "W" and current is not None:
            widths[current] = float(w[1])
        elif w[0] in ("m", "l", "c", "h") and current is not None:
            glyphs[current].append((w[0], [float(v) for v in w[1:]]))
    return glyphs, widths


def clean(ops):
    """Drops moves that begin no segment (the pen's position after a glyph)."""
    out = []
    for i, (op, pts) in enumerate(ops):
        if op == "m" and (i + 1 == len(ops) or ops[i + 1][0] == "m"):
            continue
        out.append((op, pts))
    return out


def fonttools_ops(glyph_set, name):
    pen = RecordingPen()
    glyph_set[name].draw(pen)
    ops = []
    for op, args in pen.value:
        pts = [c for p in args for c in p]
        ops.append({"moveTo": "m", "lineTo": "l", "curveTo": "c", "closePath": "h"}[op]
                   if op != "endPath" else "e", )
        ops[-1] = (ops[-1], pts)
    return [o for o in ops if o[0] != "e"]


def points(ops):
    return [(pts[i], pts[i + 1]) for _, pts in ops for i in range(0, len(pts), 2)]


def main():
    psrun, scratch = sys.argv[1], sys.argv[2]
    os.makedirs(scratch, exist_ok=True)
    pfa = os.path.join(scratch, "lmr10.pfa")
    with open(pfa, "wb") as f:
        subprocess.run(["t1ascii", LM], stdout=f, check=True)
    font = T1Font(LM)
    font.parse()
    encoding = font["Encoding"]
    glyph_set = font.getGlyphSet()
    codes = [c for c in range(256)
             if encoding[c] != ".notdef" and encoding[c] in font["CharStrings"]]
    ps = os.path.join(scratch, "glyphs.ps")
    with open(ps, "w", encoding="latin-1") as f:
        f.write(program(pfa, codes))
    ours, our_widths = parse(subprocess.run([psrun, ps], capture_output=True, text=True,
                                            errors="replace", check=True).stdout)
    gs, _ = parse(subprocess.run(["gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dBATCH",
                                  "-dNOPAUSE", ps], capture_output=True, text=True,
                                 errors="replace", check=True).stdout)
    afm = afm_widths()
    problems = []
    for code in codes:
        name = encoding[code]
        mine = clean(ours.get(code, []))
        theirs = fonttools_ops(glyph_set, name)
        if [o for o, _ in mine] != [o for o, _ in theirs]:
            problems.append(f"{name}: commands {''.join(o for o, _ in mine)} against "
                            f"fontTools {''.join(o for o, _ in theirs)}")
        else:
            for (o, a), (_, b) in zip(mine, theirs):
                if any(abs(x - y) > 1e-3 for x, y in zip(a, b)):
                    problems.append(f"{name}: {o} {a} against fontTools {b}")
                    break
        g = points(clean(gs.get(code, [])))
        p = points(mine)
        for a, b, who in ((p, g, "ours"), (g, p, "Ghostscript's")):
            far = [q for q in a if not b or min(math.hypot(q[0] - r[0], q[1] - r[1]) for r in b) > 0.5]
            if far:
                problems.append(f"{name}: {len(far)} of {who} points off the other's, e.g. {far[0]}")
        if name in afm and abs(our_widths.get(code, -1) - afm[name]) > 1e-3:
            problems.append(f"{name}: stringwidth {our_widths.get(code)} against AFM {afm[name]}")
    for line in problems:
        print(line)
    print(f"{len(codes)} glyphs, {len(problems)} problems")
    return 1 if problems or len(codes) < 90 else 0


if __name__ == "__main__":
    sys.exit(main())
