#!/usr/bin/python3
"""Scan fixtures written by outside tools, and their pixels as those tools decode them.

make_scan_tiffs.py IMAGE.pbm OUTDIR DPI [UNIT]
  IMAGE.pbm: the scan (binary PBM, 1 = black). Writes into OUTDIR:
    pil_none.tif, pil_packbits.tif, pil_ccitt.tif   Pillow (the CCITT one min-is-black)
    cp_none_be.tif, cp_none_le.tif                   tiffcp -c none -B / -L
    cp_packbits.tif, cp_strips.tif                    tiffcp -c packbits, -c none -r 7
    scan.bmp                                          Pillow, 1 bit a pixel
  and for every TIFF X.tif the pixels Pillow (libtiff) decodes from it as X.pbm.
  UNIT "cm" stores the resolution per centimetre.
"""
import os
import subprocess
import sys

from PIL import Image


def main():
    src, out, dpi = sys.argv[1], sys.argv[2], float(sys.argv[3])
    unit = sys.argv[4] if len(sys.argv) > 4 else "inch"
    im = Image.open(src).convert("1")
    os.makedirs(out, exist_ok=True)
    extra = {}
    if unit == "cm":
        # ResolutionUnit 3 and the resolution per centimetre.
        extra = {"resolution_unit": 3, "resolution": dpi / 2.54}
    else:
        extra = {"dpi": (dpi, dpi)}
    im.save(os.path.join(out, "pil_none.tif"), compression=None, **extra)
    im.save(os.path.join(out, "pil_packbits.tif"), compression="packbits", **extra)
    im.save(os.path.join(out, "pil_ccitt.tif"), compression="tiff_ccitt", **extra)
    base = os.path.join(out, "pil_none.tif")
    for name, args in (("cp_none_be.tif", ["-c", "none", "-B"]),
                       ("cp_none_le.tif", ["-c", "none", "-L"]),
                       ("cp_packbits.tif", ["-c", "packbits"]),
                       ("cp_strips.tif", ["-c", "none", "-r", "7"])):
        subprocess.run(["tiffcp"] + args + [base, os.path.join(out, name)], check=True)
    # The 1-bit BMP twin (palette entry 0 black, 1 white; rows bottom first).
    im.save(os.path.join(out, "scan.bmp"))
    for f in sorted(os.listdir(out)):
        if f.endswith(".tif"):
            pixels = Image.open(os.path.join(out, f)).convert("1")
            pixels.save(os.path.join(out, f[:-4] + ".pbm"))


if __name__ == "__main__":
    main()
