"""Glyphs of TeX Gyre Termes for Ostrel's road: rendered by FreeType into 600-dpi TIFF
scans, and an EPS drawing compared with FreeType's rendering through Ghostscript.

  termes_glyphs.py render OUTDIR a g O R   # OUTDIR/<name>.tif (1-bit, 600 dpi) and <name>.png
  termes_glyphs.py iou EPS REF.png [OVERLAY.png]   # prints the intersection over union
  termes_glyphs.py ttf FONT.ttf REFDIR name=code ...   # "name IoU" of each glyph of a TrueType font

A name of the form uXXXX stands for the character of that hexadecimal code.
"""
import subprocess
import sys
import tempfile

import freetype
from PIL import Image, ImageChops

FONT = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"
DPI = 600
POINTS = 144  # a two-inch body: 1,200 pixels to the em


def char_of(name):
    return chr(int(name[1:], 16)) if len(name) == 5 and name[0] == "u" else name


def render(char):
    char = char_of(char)
    face = freetype.Face(FONT)
    face.set_char_size(POINTS * 64, 0, DPI, DPI)
    face.load_char(char, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO)
    bm = face.glyph.bitmap
    margin = 40
    img = Image.new("1", (bm.width + 2 * margin, bm.rows + 2 * margin), 1)
    # The mono bitmap's rows, most significant bit first, a set bit ink.
    glyph = Image.frombytes("1", (bm.width, bm.rows), bytes(bm.buffer), "raw", "1;I", bm.pitch)
    img.paste(glyph, (margin, margin))
    return img


def ink_box(img):
    # Ink is black: the box of the inverted image's non-zero pixels.
    return ImageChops.invert(img.convert("L")).getbbox()


def ink_count(img):
    return img.convert("L").histogram()[0]


def iou(a, b):
    # Black is ink: the intersection is the lighter of the two, the union the darker.
    inter, union = ink_count(ImageChops.lighter(a.convert("L"), b.convert("L"))), ink_count(
        ImageChops.darker(a.convert("L"), b.convert("L")))
    return inter / union if union else 0.0


def best_iou(ref, drawn):
    # The two registered within two pixels either way: the best overlap.
    best = (0.0, 0, 0)
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            moved = Image.new("1", ref.size, 1)
            moved.paste(drawn, (dx, dy))
            best = max(best, (iou(ref, moved), dx, dy))
    return best


def draw(eps, res):
    with tempfile.TemporaryDirectory() as tmp:
        png = f"{tmp}/eps.png"
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
                        f"-r{res:.3f}", f"-sOutputFile={png}", eps], check=True)
        return Image.open(png).convert("L").point(lambda v: 0 if v < 128 else 255).convert("1")


def main():
    if sys.argv[1] == "render":
        out = sys.argv[2]
        for name in sys.argv[3:]:
            img = render(name)
            img.save(f"{out}/{name}.tif", dpi=(DPI, DPI), compression="raw")
            img.save(f"{out}/{name}.png")
    elif sys.argv[1] == "ttf":
        # Each glyph of the font drawn by FreeType at about the scan's size, both cropped
        # to their ink and compared at the scan's size.
        face = freetype.Face(sys.argv[2])
        for item in sys.argv[4:]:
            name, code = item.split("=")
            ref = Image.open(f"{sys.argv[3]}/{name}.png")
            rb = ink_box(ref)
            if face.get_char_index(int(code)) == 0:
                print(f"{name} missing")
                continue
            face.set_pixel_sizes(0, 1200)
            face.load_char(int(code), freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO | freetype.FT_LOAD_NO_HINTING)
            bm = face.glyph.bitmap
            if bm.width == 0 or bm.rows == 0:
                print(f"{name} 0.0")
                continue
            glyph = Image.frombytes("1", (bm.width, bm.rows), bytes(bm.buffer), "raw", "1;I", bm.pitch)
            img = Image.new("1", (bm.width + 8, bm.rows + 8), 1)
            img.paste(glyph, (4, 4))
            db = ink_box(img)
            r = ref.crop(rb)
            d = img.crop(db).resize(r.size, Image.NEAREST)
            print(f"{name} {best_iou(r, d)[0]:.4f}")
    elif sys.argv[1] == "iou":
        eps, ref = sys.argv[2], Image.open(sys.argv[3])
        rb = ink_box(ref)
        # Drawn once to learn the drawing's size, then at the resolution that gives it the
        # scan's size, so that the two are compared without resampling.
        res = float(DPI)
        for _ in range(2):
            drawn = draw(eps, res)
            db = ink_box(drawn)
            if not rb or not db:
                print("0.0")
                return
            res *= ((rb[2] - rb[0]) / (db[2] - db[0]) + (rb[3] - rb[1]) / (db[3] - db[1])) / 2
        r = ref.crop(rb)
        d = drawn.crop(db).resize(r.size, Image.NEAREST)
        value, dx, dy = best_iou(r, d)
        moved = Image.new("1", r.size, 1)
        moved.paste(d, (dx, dy))
        d = moved
        print(f"{value:.4f}")
        if len(sys.argv) > 4:
            # Red: FreeType's ink only; blue: the EPS drawing's only; black: both.
            rgb = Image.new("RGB", r.size, (255, 255, 255))
            pr, pd, po = r.load(), d.load(), rgb.load()
            for y in range(r.size[1]):
                for x in range(r.size[0]):
                    a, b = pr[x, y] == 0, pd[x, y] == 0
                    po[x, y] = (0, 0, 0) if a and b else (255, 0, 0) if a else (0, 0, 255) if b else (255, 255, 255)
            rgb.save(sys.argv[4])


main()
