#!/usr/bin/python3
"""EPS drawings written by other tools, imported through both plug-ins, against Ghostscript.

The corpus is made here: drawings set by cairo (its EPS surface, and its PDF surface turned
into EPS by poppler's pdftops at Level 1 and Level 2), a PostScript page of cairo's
bounded by ps2eps, a cairo EPS whose bounding box epstool recomputed and, where pdfTeX
is installed, a page of Latin Modern text set by pdfTeX and turned into Level-1 EPS by
pdftops. Each file is
rendered by Ghostscript (every colour counts as ink; text drawn from the glyph outlines
Ghostscript takes from its fonts) at 1000 pixels on the longer side of its bounding box;
the glyph `epsimport --be` gives is filled with the non-zero winding rule
(so the senses of its contours decide its holes) and the QK glyph of `epsimport --qk` with
the even-odd rule (its curves drawn as the outline engine draws them, by qk_flat_probe),
both placed on the ink's lower left corner as Ghostscript's bbox device measures it, and
the ink's IoU must reach 0.97 on both roads. Files with features the import leaves out (text in
Type 42 fonts) must end with a result other than 0 and a report on stderr that names them.
Usage: eps_corpus_check.py <epsimport tool> <scratch folder> [<qk_flat_probe>]
"""
import math
import os
import shutil
import subprocess
import sys

import cairo
import numpy
from PIL import Image

from eps_import_check import contours, finish, parse_points

K = 2540.0 / 72.0
SIDE = 1000


def draw_ring(cr):
    # One path, both circles running the same way, filled even-odd: a ring.
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.arc(150, 150, 120, 0, 2 * math.pi)
    cr.close_path()
    cr.new_sub_path()
    cr.arc(150, 150, 60, 0, 2 * math.pi)
    cr.close_path()
    cr.set_source_rgb(0, 0, 0)
    cr.fill()


def draw_shapes(cr):
    # A red rectangle, then a blue lens of two Bezier curves.
    for colour, start, pieces in (((0.8, 0.1, 0.1), (20, 20), [(120, 20), (120, 80), (20, 80)]),
                                  ((0.1, 0.2, 0.9), (150, 280),
                                   [(180, 120, 260, 120, 290, 280), (240, 250, 200, 250, 150, 280)])):
        cr.set_source_rgb(*colour)
        cr.move_to(*start)
        for piece in pieces:
            (cr.line_to if len(piece) == 2 else cr.curve_to)(*piece)
        cr.close_path()
        cr.fill()
    cr.save()
    cr.translate(80, 200)
    cr.rotate(0.4)
    cr.scale(1.5, 0.8)
    cr.set_source_rgb(0.9, 0.8, 0.0)  # yellow: ink as every other colour
    cr.arc(0, 0, 40, 0, 2 * math.pi)
    cr.fill()
    cr.restore()
    # A frame with a square hole, even-odd.
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    cr.set_source_rgb(0.1, 0.6, 0.2)
    cr.rectangle(170, 20, 110, 90)
    cr.rectangle(190, 40, 70, 50)
    cr.fill()


def draw_text(cr, face="DejaVu Serif"):
    cr.set_source_rgb(0, 0, 0)
    cr.select_font_face(face)
    cr.set_font_size(48)
    cr.move_to(20, 80)
    cr.show_text("Hamburg")


def draw_page(cr, face):
    # A page of text: cairo's PDF surface embeds the font's CFF outlines, pdftops turns
    # them into Type 1 fonts.
    cr.set_source_rgb(0, 0, 0)
    cr.select_font_face(face)
    lines = ["Real-world drawings", "import right or say why:", "offsets never vanish,",
             "quick brown foxes jump", "over the lazy dog 0123."]
    for i, line in enumerate(lines):
        cr.set_font_size(26 if i else 32)
        cr.move_to(20, 50 + 45 * i)
        cr.show_text(line)


def cairo_eps(path, draw, size=(300, 300)):
    surface = cairo.PSSurface(path, *size)
    surface.set_eps(True)
    draw(cairo.Context(surface))
    surface.finish()


def cairo_pdf(path, draw, size=(300, 300)):
    surface = cairo.PDFSurface(path, *size)
    draw(cairo.Context(surface))
    surface.finish()


def cairo_ps(path, draw, size=(300, 300)):
    surface = cairo.PSSurface(path, *size)
    draw(cairo.Context(surface))
    surface.finish()


# Plain TeX needs no format here: the page is set by pdfTeX's initial form, its fonts
# found in the Latin Modern folders.
TEX_PAGE = r"""\catcode`\{=1 \catcode`\}=2
\pdfoutput=1 \pdfpagewidth=320bp \pdfpageheight=250bp
\pdfhorigin=14bp \pdfvorigin=14bp \parindent=0pt \parfillskip=0pt plus 1fil
\pdfmapfile{=lm-ec.map}
\font\rm=ec-lmr10 at 40pt \font\it=ec-lmri10 at 40pt \font\bf=ec-lmbx10 at 40pt
\baselineskip=46pt \tolerance=10000 \hsize=292bp
\shipout\vbox{\rm Typefaces are {\it measured,} {\bf drawn} and spaced: Hamburg 0123.\par}
\end
"""
LM = "/usr/share/texmf/fonts"


def tex_page(scratch):
    """The PDF of TEX_PAGE, or None where pdfTeX or the Latin Modern fonts are missing."""
    if shutil.which("pdftex") is None or not os.path.exists(f"{LM}/type1/public/lm/lmr10.pfb"):
        print("pdftex or Latin Modern missing: no TeX page")
        return None
    with open(os.path.join(scratch, "page_tex.tex"), "w") as f:
        f.write(TEX_PAGE)
    env = dict(os.environ, TFMFONTS=f"{LM}/tfm/public/lm", T1FONTS=f"{LM}/type1/public/lm",
               TEXFONTMAPS=f"{LM}/map/dvips/lm", ENCFONTS=f"{LM}/enc/dvips/lm")
    subprocess.run(["pdftex", "-ini", "-interaction=nonstopmode", "./page_tex.tex"], cwd=scratch,
                   env=env, check=True, capture_output=True, timeout=60)
    return os.path.join(scratch, "page_tex.pdf")


def make_corpus(scratch):
    """(name, file, left out: what the report must name, or None)"""
    scratch = os.path.abspath(scratch)
    os.makedirs(scratch, exist_ok=True)
    at = lambda name: os.path.join(scratch, name)
    files = []
    for name, draw in (("ring", draw_ring), ("shapes", draw_shapes)):
        cairo_eps(at(f"cairo_{name}.eps"), draw)
        files.append((f"cairo_{name}", at(f"cairo_{name}.eps"), None))
        cairo_pdf(at(f"{name}.pdf"), draw)
        subprocess.run(["pdftops", "-level1", "-eps", at(f"{name}.pdf"), at(f"pdftops1_{name}.eps")], check=True)
        files.append((f"pdftops1_{name}", at(f"pdftops1_{name}.eps"), None))
        subprocess.run(["pdftops", "-eps", at(f"{name}.pdf"), at(f"pdftops2_{name}.eps")], check=True)
        files.append((f"pdftops2_{name}", at(f"pdftops2_{name}.eps"), None))
    cairo_ps(at("page_shapes.ps"), draw_shapes)
    subprocess.run(["ps2eps", "-f", "-q", at("page_shapes.ps")], check=True, cwd=scratch)
    files.append(("ps2eps_shapes", at("page_shapes.eps"), None))
    cairo_eps(at("loose_ring.eps"), draw_ring, size=(500, 500))
    subprocess.run(["epstool", "--quiet", "--copy", "--bbox", at("loose_ring.eps"), at("epstool_ring.eps")],
                   check=True, capture_output=True)
    files.append(("epstool_ring", at("epstool_ring.eps"), None))
    # Pages of text in Type 1 fonts (Latin Modern, TeX Gyre Termes) through pdftops.
    for face, tag in (("Latin Modern Roman", "lm"), ("TeX Gyre Termes", "termes")):
        cairo_pdf(at(f"page_{tag}.pdf"), lambda cr: draw_page(cr, face), size=(340, 260))
        for level, option in (("1", ["-level1"]), ("2", [])):
            out = at(f"pdftops{level}_page_{tag}.eps")
            subprocess.run(["pdftops", *option, "-eps", at(f"page_{tag}.pdf"), out], check=True)
            files.append((f"pdftops{level}_page_{tag}", out, None))
    # A page of a small TeX document (Latin Modern, pdfTeX's Type 1 fonts) through pdftops.
    tex = tex_page(scratch)
    if tex is not None:
        out = at("pdftops1_page_tex.eps")
        subprocess.run(["pdftops", "-level1", "-eps", tex, out], check=True)
        files.append(("pdftops1_page_tex", out, None))
    # Text: cairo embeds DejaVu Serif as a Type 42 font, and pdftops keeps it one.
    cairo_eps(at("cairo_text.eps"), draw_text, size=(300, 120))
    files.append(("cairo_text", at("cairo_text.eps"), "Type 42"))
    cairo_pdf(at("text.pdf"), draw_text, size=(300, 120))
    subprocess.run(["pdftops", "-level1", "-eps", at("text.pdf"), at("pdftops1_text.eps")], check=True)
    files.append(("pdftops1_text", at("pdftops1_text.eps"), "Type 42"))
    return files


def bounding_box(path):
    """The box Ghostscript crops the page to: the high-resolution bounding box where the
    file has one (epstool writes one a point inside its whole-point box), else the box."""
    boxes = {}
    with open(path, "rb") as f:
        for raw in f:
            line = raw.decode("latin-1")
            for key in ("%%BoundingBox:", "%%HiResBoundingBox:"):
                if line.startswith(key) and "atend" not in line and key not in boxes:
                    boxes[key] = [float(v) for v in line.split()[1:5]]
            if line.startswith("%%EndComments"):
                break
    for key in ("%%HiResBoundingBox:", "%%BoundingBox:"):
        if key in boxes:
            return boxes[key]
    raise ValueError(f"{path}: no bounding box")


def ink_corner(path):
    """The lower left corner of the drawing's ink in points, as Ghostscript's bbox device
    measures it (at 4000 dpi, far finer than the comparison's pixels)."""
    run = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", path],
                         check=True, capture_output=True, text=True)
    for line in run.stderr.splitlines():
        if line.startswith("%%HiResBoundingBox:"):
            return [float(v) for v in line.split()[1:3]]
    raise ValueError(f"{path}: Ghostscript measured no ink")


def has_fonts(path):
    """Whether the file brings fonts of its own (pdftops writes each as a font resource)."""
    with open(path, "rb") as f:
        return b"%%BeginResource: font" in f.read()


def outlined(path, scratch):
    """The drawing with its text turned into paths by Ghostscript itself (eps2write takes each
    glyph's outline from the font as it draws it), on the original's bounding box.

    Ghostscript draws a glyph as a bitmap its font rasteriser made for a whole device pixel
    and fitted to the grid: each glyph lies up to half a subpixel off its place, and its
    stems a share of a subpixel wider or narrower, one glyph this way and the next that way,
    which for small text costs more than the outlines differ (cairo's pages: IoU 0.96 of
    Ghostscript's glyphs against its own outlines at the subpixels). The outlines filled as
    paths are the page Ghostscript reads, drawn to the same rule as every other drawing.
    eps2write places each outline on its own device grid: at 7200 dpi, a hundredth of a
    point, below the outline's own unit (its default 720 dpi moves glyphs by up to half a
    subpixel again)."""
    out = os.path.join(scratch, os.path.basename(path) + ".outlined.eps")
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=eps2write", "-dNoOutputFonts", "-r7200",
                    f"-sOutputFile={out}", path], check=True, capture_output=True)
    keys = (b"%%BoundingBox:", b"%%HiResBoundingBox:")
    with open(path, "rb") as f:
        header = f.read().split(b"%%EndComments")[0]
    boxes = [line for line in header.splitlines() if line.startswith(keys) and b"atend" not in line]
    with open(out, "rb") as f:
        lines = [line for line in f.read().split(b"\n") if not line.startswith(keys)]
    with open(out, "wb") as f:
        f.write(b"\n".join(lines[:1] + boxes + lines[1:]))
    return out


# Subpixels per pixel along each side: an odd number, so that a pixel an edge halves is
# ink as often as not (with 4 by 4 a pixel of 8 inked subpixels of 16 counts as ink, and
# every edge of small text moves out by an eighth of a pixel).
FINE = 5


def ghostscript_ink(path, scratch):
    """Ghostscript's ink at SIDE pixels on the longer side: rendered at FINE times that,
    each subpixel inked where its centre is inside (no fill adjustment, which would ink any
    subpixel the outline touches) and each pixel inked when most of its subpixels are, as
    ours is by its coverage. Also the resolution and where the ink's lower left corner lies,
    in pixels to a fraction."""
    llx, lly, urx, ury = bounding_box(path)
    res = SIDE * 72.0 / max(urx - llx, ury - lly)
    if has_fonts(path):
        path = outlined(path, scratch)
    png = os.path.join(scratch, os.path.basename(path) + ".png")
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                    f"-r{FINE * res:.6f}", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", f"-sOutputFile={png}",
                    "-c", "0 0 .setfilladjust2", "-f", path], check=True, capture_output=True)
    # Every colour is ink: without antialiasing a subpixel is either white or its colour.
    fine = numpy.asarray(Image.open(png).convert("RGB")).min(axis=2) < 250
    h, w = fine.shape[0] // FINE, fine.shape[1] // FINE
    coverage = fine[:FINE * h, :FINE * w].reshape(h, FINE, w, FINE).mean(axis=(1, 3))
    # Ghostscript's device space runs down from the top of its page of whole pixels, the
    # bounding box's lower left corner on its bottom left.
    x0, y0 = ink_corner(path)
    corner = ((x0 - llx) * res / 72.0, fine.shape[0] / FINE - (y0 - lly) * res / 72.0)
    return coverage > 0.5, res, corner


def run_import(tool, path, mode):
    """Exit status, result, points and the report on stderr of one import."""
    run = subprocess.run([tool, mode, path], capture_output=True, text=True)
    result, pts = parse_points(run.stdout)
    return run.returncode, result, pts, run.stderr


def be_outline(points):
    """Polygons of the BE contours, their Bezier pieces flattened."""
    polys = []
    for c in contours(points):
        poly = [(c[0][1], c[0][2])]
        i = 1
        while i < len(c):
            if c[i][0] == 14 and i + 2 < len(c) and c[i + 1][0] == 14:
                (x0, y0), (x1, y1), (x2, y2), (x3, y3) = poly[-1], c[i][1:], c[i + 1][1:], c[i + 2][1:]
                for s in range(1, 33):
                    t = s / 32.0
                    u = 1 - t
                    poly.append((u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
                                 u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3))
                i += 3
            else:
                poly.append(c[i][1:])
                i += 1
        polys.append(poly)
    return polys


def qk_outline(points, probe):
    """Polygons of the QK contours, drawn along their curves by the outline engine (the
    probe); without a probe, through their points (curve points lie on the outline)."""
    if probe is None:
        return [[(x, y) for _, x, y in c] for c in contours(points)]
    run = subprocess.run([probe], input="".join(f"{k} {x} {y}\n" for k, x, y in points),
                         capture_output=True, text=True, check=True)
    polys = []
    for line in run.stdout.splitlines():
        kind, x, y = line.split()
        if kind == "12" or not polys:
            polys.append([])
        polys[-1].append((float(x), float(y)))
    return polys


def render(polys, ink_shape, res, corner, winding):
    """Our outline, in hundredths of a millimetre, placed with its lower left corner on the
    lower left corner of Ghostscript's ink (in pixels, to a fraction of one), as a mask of
    the same size."""
    h, w = ink_shape
    xs = [x for p in polys for x, _ in p]
    ys = [y for p in polys for _, y in p]
    surface = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    if not xs:
        return numpy.zeros(ink_shape, dtype=bool)
    cr = cairo.Context(surface)  # antialiased: a pixel is ink when most of it is covered
    cr.set_fill_rule(cairo.FILL_RULE_WINDING if winding else cairo.FILL_RULE_EVEN_ODD)
    scale = res / 72.0 / K
    u0, v0 = corner
    x0, y0 = min(xs), min(ys)
    for p in polys:
        for j, (x, y) in enumerate(p):
            u = u0 + (x - x0) * scale
            v = v0 - (y - y0) * scale
            (cr.move_to if j == 0 else cr.line_to)(u, v)
        cr.close_path()
    cr.fill()
    surface.flush()
    stride = surface.get_stride()
    data = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(h, stride)[:, :w]
    return data > 127


def iou(a, b):
    union = numpy.logical_or(a, b).sum()
    return 1.0 if union == 0 else numpy.logical_and(a, b).sum() / union


def main():
    tool, scratch = sys.argv[1], sys.argv[2]
    probe = sys.argv[3] if len(sys.argv) > 3 else None
    problems = []
    corpus = make_corpus(scratch)
    for name, path, left_out in corpus:
        ink = None
        for mode in ("--be", "--qk"):
            code, result, pts, report = run_import(tool, path, mode)
            if left_out is not None:
                if code == 0 or result == 0 or left_out not in report:
                    problems.append(f"{name} {mode}: exit {code}, result {result}, no word of "
                                    f"'{left_out}' in: {report!r}")
                else:
                    print(f"{name} {mode}: left out, reported: {report.splitlines()[0]}")
                continue
            if ink is None:
                ink, res, corner = ghostscript_ink(path, scratch)
            polys = be_outline(pts) if mode == "--be" else qk_outline(pts, probe)
            # The import moves the drawing to its own origin: ours is placed on the ink's
            # lower left corner, not on the nearest whole pixel, where it would lie up to
            # half a pixel off along every edge.
            ours = render(polys, ink.shape, res, corner, mode == "--be")
            value = iou(ink, ours)
            print(f"{name} {mode}: result {result}, {len(pts)} points, IoU {value:.4f}")
            if code != 0 or result != 0:
                problems.append(f"{name} {mode}: exit {code}, result {result}: {report!r}")
            if value < 0.97:
                problems.append(f"{name} {mode}: IoU {value:.4f} below 0.97")
    return finish(problems, f"{len(corpus)} files")


if __name__ == "__main__":
    sys.exit(main())
