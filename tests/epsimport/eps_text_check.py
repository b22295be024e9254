#!/usr/bin/python3
"""Checks text in EPS drawings, imported through both plug-ins, against Ghostscript.

Fixtures: EPS files written by cairo with text in Latin Modern Roman and TeX Gyre Termes
(cairo embeds both as Type 1 fonts with RD charstrings), one written by ps2eps from a
text page that embeds lmr10 as PFA, and one that asks findfont for fonts it does not
embed, imported in a current directory with font outline files made from lmr10 (its own
name, and Helvetica for the fallback; Ghostscript gets the same text in embedded lmr10). Ghostscript turns every shown string into its outline
(charpath) and lists the flattened outlines. Then:
  - Drumlo (BE points): the even-odd area of its Bezier contours, flattened, matches
    Ghostscript's within 0.5 %;
  - Pyxlin (QK points): every counter lies inside its letter and runs against it (opposite
    sense), and the even-odd area matches Ghostscript's within 0.5 %.
Usage: eps_text_check.py <epsimport tool> <scratch folder>
"""
import os
import subprocess
import sys

import cairo
from shapely.geometry import Polygon

K = 2540.0 / 72.0
LM = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb"
TEXT = "Robot ago & Bop 42"

FLAT = r"""
/.flat { gsave initmatrix 0.01 setflat flattenpath (F\n) print
  { (m ) print exch =only ( ) print = } { (l ) print exch =only ( ) print = }
  { pop pop pop pop pop pop } { (h) = } pathforall grestore } def
/fill { .flat newpath } def /eofill { .flat newpath } def /stroke { newpath } def
/show { dup gsave false charpath fill grestore stringwidth rmoveto } def
"""


def cairo_text(path, face):
    surface = cairo.PSSurface(path, 500, 160)
    surface.set_eps(True)
    cr = cairo.Context(surface)
    cr.select_font_face(face)
    cr.set_font_size(48)
    cr.move_to(20, 90)
    cr.show_text(TEXT)
    surface.finish()


def ps2eps_text(path, scratch):
    pfa = subprocess.run(["t1ascii", LM], capture_output=True, check=True).stdout.decode("latin-1")
    page = os.path.join(scratch, "lmr10_page.ps")
    with open(page, "w", encoding="latin-1") as f:
        f.write("%!PS-Adobe-3.0\n" + pfa +
                f"\n/LMRoman10-Regular findfont 48 scalefont setfont 72 500 moveto ({TEXT}) show\n"
                "showpage\n")
    subprocess.run(["ps2eps", "-f", "-q", page], check=True, cwd=scratch)
    os.replace(os.path.join(scratch, "lmr10_page.eps"), path)


def outline_files(folder):
    """Font outline files of lmr10 in the folder: under its own name, and under Helvetica
    (a wrapper line defines it under the asked key)."""
    os.makedirs(folder, exist_ok=True)
    pfa = subprocess.run(["t1ascii", LM], capture_output=True, check=True).stdout.decode("latin-1")
    with open(os.path.join(folder, "LMRoman10-Regular.XDPS$OUTLINE"), "w", encoding="latin-1") as f:
        f.write(pfa)
    with open(os.path.join(folder, "Helvetica.XDPS$OUTLINE"), "w", encoding="latin-1") as f:
        f.write(pfa + "\n/Helvetica FontDirectory /LMRoman10-Regular get definefont pop\n")


def findfont_text(path, reference):
    """The same text in a font the drawing does not embed, and Ghostscript's reference with
    lmr10 embedded."""
    body = f"/Times-Roman findfont 48 scalefont setfont 72 500 moveto ({TEXT}) show\n"
    with open(path, "w") as f:
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 60 480 600 560\n" + body + "showpage\n")
    pfa = subprocess.run(["t1ascii", LM], capture_output=True, check=True).stdout.decode("latin-1")
    with open(reference, "w", encoding="latin-1") as f:
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 60 480 600 560\n" + pfa +
                "\n" + body.replace("/Times-Roman", "/LMRoman10-Regular") + "showpage\n")


def ghostscript_rings(path):
    prolog = path + ".prolog.ps"
    with open(prolog, "w") as f:
        f.write(FLAT)
    out = subprocess.run(["gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dBATCH", "-dNOPAUSE",
                          prolog, path], capture_output=True, text=True, check=True).stdout
    rings = []
    for line in out.splitlines():
        w = line.split()
        if not w or w[0] not in ("m", "l"):
            continue
        if w[0] == "m":
            rings.append([])
        rings[-1].append((float(w[1]), float(w[2])))
    return [r for r in rings if len(r) >= 3]


def import_points(tool, path, mode, cwd=None):
    out = subprocess.run([tool, mode, path], capture_output=True, text=True, check=True,
                         cwd=cwd).stdout
    lines = out.splitlines()
    result = int(next(l for l in lines if l.startswith("result")).split()[1])
    start = next(i for i, l in enumerate(lines) if l.startswith("header")) + 1
    contours = []
    for l in lines[start:]:
        k, x, y = l.split()
        if int(k) == 12 or not contours:
            contours.append([])
        contours[-1].append((int(k), float(x), float(y)))
    return result, contours


def even_odd_area(rings):
    shape = None
    for r in rings:
        p = Polygon(r).buffer(0)
        shape = p if shape is None else shape.symmetric_difference(p)
    return 0.0 if shape is None else shape.area


def flatten_be(contour):
    """A BE contour (anchors 12, 13, 15; two control points 14 between curved anchors) as
    a polygon, each curve in 32 steps."""
    pts = [(x, y) for _, x, y in contour]
    kinds = [k for k, _, _ in contour]
    out = [pts[0]]
    i = 1
    while i < len(pts):
        if kinds[i] == 14 and i + 2 < len(pts) + 1 and i + 1 < len(pts) and kinds[i + 1] == 14:
            p0, p1, p2 = out[-1], pts[i], pts[i + 1]
            p3 = pts[i + 2] if i + 2 < len(pts) else pts[0]
            for s in range(1, 33):
                t = s / 32.0
                a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
                out.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                            a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
            i += 3
        else:
            out.append(pts[i])
            i += 1
    return out


def signed_area(ring):
    return 0.5 * sum(ring[i][0] * ring[i - 1][1] - ring[i - 1][0] * ring[i][1]
                     for i in range(len(ring))) * -1.0


def check(tool, name, path, cwd=None, reference=None):
    problems = []
    gs = ghostscript_rings(reference or path)
    if not gs:
        return [f"{name}: Ghostscript painted no text"]
    gs_area = even_odd_area(gs) * K * K
    result, be = import_points(tool, path, "--be", cwd)
    if result != 0:
        problems.append(f"{name}: Drumlo result {result}")
    be_rings = [flatten_be(c) for c in be if len(c) >= 3]
    be_area = even_odd_area(be_rings)
    if abs(be_area - gs_area) > 0.005 * gs_area:
        problems.append(f"{name}: BE area {be_area:.0f} against Ghostscript {gs_area:.0f}")
    if len(be_rings) != len(gs):
        problems.append(f"{name}: {len(be_rings)} BE contours against Ghostscript's {len(gs)}")
    result, qk = import_points(tool, path, "--qk", cwd)
    if result != 0:
        problems.append(f"{name}: Pyxlin result {result}")
    rings = [[(x, y) for _, x, y in c] for c in qk if len(c) >= 3]
    qk_area = even_odd_area(rings)
    if abs(qk_area - gs_area) > 0.005 * gs_area:
        problems.append(f"{name}: QK area {qk_area:.0f} against Ghostscript {gs_area:.0f}")
    polys = [Polygon(r).buffer(0) for r in rings]
    counters = 0
    for i, inner in enumerate(polys):
        holders = [j for j, outer in enumerate(polys) if j != i and outer.contains(inner)]
        if not holders:
            continue
        counters += 1
        holder = min(holders, key=lambda j: polys[j].area)
        if (signed_area(rings[i]) > 0) == (signed_area(rings[holder]) > 0):
            problems.append(f"{name}: counter {i} runs the same way as its letter {holder}")
    if counters < 6:
        problems.append(f"{name}: only {counters} counters inside letters")
    return problems


def main():
    tool, scratch = sys.argv[1], sys.argv[2]
    os.makedirs(scratch, exist_ok=True)
    files = {}
    for name, face in (("cairo_latin_modern", "Latin Modern Roman"),
                       ("cairo_tex_gyre", "TeX Gyre Termes")):
        files[name] = os.path.join(scratch, name + ".eps")
        cairo_text(files[name], face)
    files["ps2eps_lmr10"] = os.path.join(scratch, "ps2eps_lmr10.eps")
    ps2eps_text(files["ps2eps_lmr10"], scratch)
    problems = []
    for name, path in files.items():
        problems += check(tool, name, path)
    fonts = os.path.join(scratch, "fonts")
    outline_files(fonts)
    fallback = os.path.join(scratch, "findfont_fallback.eps")
    reference = os.path.join(scratch, "findfont_reference.eps")
    findfont_text(fallback, reference)
    files["findfont_fallback"] = fallback
    problems += check(tool, "findfont_fallback", fallback, cwd=fonts, reference=reference)
    for p in problems:
        print(p)
    print(f"{len(files)} fixtures, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
