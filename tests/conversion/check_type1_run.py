#!/usr/bin/python3
"""Checks a Type 1 font of the Type 1 run with outside tools.

Usage: check_type1_run.py FONT.pfb FONT.afm SOURCE.ttf

- fontTools' afmLib reads the AFM; t1Lib decrypts the PFB and draws every charstring,
  whose bounds lie within 1 unit of the AFM box.
- Ghostscript renders every glyph of the PFB at 100 ppem (pnggray, anti-aliased); the
  image is compared with FreeType's unhinted rendering of the same glyph of the source
  font the typeface was made from: intersection over union of the inked pixels >= 0.97.
- Ghostscript's stringwidth of each glyph equals the AFM's WX, and its charpath bbox
  lies within 1 unit of the AFM box.
Prints one line per problem; exit status 1 when there was any.
"""
import os
import subprocess
import sys
import tempfile

import freetype
from fontTools import afmLib, t1Lib
from fontTools.pens.boundsPen import BoundsPen
from PIL import Image

W, H, X0, BASE = 150, 140, 15, 35  # page in pixels, pen origin, baseline from the bottom


def main():
    pfb, afm_path, source = sys.argv[1:4]
    problems = []
    afm = afmLib.AFM(afm_path)
    names = sorted(afm.chars(), key=lambda n: afm[n][0])
    font = t1Lib.T1Font(pfb)
    font.parse()
    glyphs = font.getGlyphSet()
    for n in names:
        code, wx, box = afm[n]
        pen = BoundsPen(glyphs)
        glyphs[n].draw(pen)
        if pen.bounds is None:
            if box != (0, 0, 0, 0):
                problems.append(f"{n}: no outline but AFM box {box}")
            continue
        if any(abs(a - b) > 1 for a, b in zip(pen.bounds, box)):
            problems.append(f"{n}: t1Lib bounds {pen.bounds} AFM box {box}")

    with tempfile.TemporaryDirectory() as tmp:
        name = font["FontName"]
        ps = [f"/F ({pfb}) (r) file .loadfont /{name} findfont def"]
        for n in names:
            ps.append(f"F 100 scalefont setfont {X0} {BASE} moveto /{n} glyphshow showpage")
        for n in names:
            code = afm[n][0]
            if code < 0:
                continue
            ps.append(f"F 1000 scalefont setfont (X) dup 0 {code} put dup stringwidth pop ({n} ) print =="
                      f" newpath 0 0 moveto false charpath flattenpath pathbbox 4 array astore == flush")
        script = os.path.join(tmp, "glyphs.ps")
        with open(script, "w") as f:
            f.write("\n".join(ps) + "\n")
        run = subprocess.run(["gs", "-q", "-dNOSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r72",
                              f"-g{W}x{H}", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                              "-sOutputFile=" + os.path.join(tmp, "g%03d.png"), script],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("gs failed:", run.stdout, run.stderr)
            return 1
        lines = run.stdout.split("\n")
        for i in range(0, len(lines) - 1, 2):
            n, w = lines[i].split()
            wx, box = afm[n][1], afm[n][2]
            if abs(float(w) - wx) > 0.01:
                problems.append(f"{n}: stringwidth {w} WX {wx}")
            bb = [float(v) for v in lines[i + 1].strip("[]").split()]
            if box != (0, 0, 0, 0) and any(abs(a - b) > 1.0 for a, b in zip(bb, box)):
                problems.append(f"{n}: charpath bbox {bb} AFM box {box}")
        face = freetype.Face(source)
        face.set_pixel_sizes(0, 100)
        worst = 1.0
        for k, n in enumerate(names):
            ours = Image.open(os.path.join(tmp, "g%03d.png" % (k + 1))).convert("L")
            ref = Image.new("L", (W, H), 255)
            gi = face.get_name_index(n.encode())
            face.load_glyph(gi, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_NO_HINTING)
            bm = face.glyph.bitmap
            if bm.width and bm.rows:
                img = Image.frombytes("L", (bm.width, bm.rows), bytes(bm.buffer))
                img = img.point(lambda v: 255 - v)
                ref.paste(img, (X0 + face.glyph.bitmap_left, H - BASE - face.glyph.bitmap_top))
            a = ours.load()
            b = ref.load()
            # Ink coverage per pixel: the overlap of the two grey images over their union.
            inter = union = 0
            for y in range(H):
                for x in range(W):
                    p, q = 255 - a[x, y], 255 - b[x, y]
                    inter += min(p, q)
                    union += max(p, q)
            iou = inter / union if union else 1.0
            worst = min(worst, iou)
            if iou < 0.97:
                problems.append(f"{n}: IoU {iou:.3f} against the source")
        print(f"worst IoU {worst:.3f} over {len(names)} glyphs")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
