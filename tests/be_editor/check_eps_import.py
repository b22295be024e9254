#!/usr/bin/env python3
"""An imported EPS drawing against Ghostscript's rendering of the same file: the EPS
rendered with -sDEVICE=pngmono, the BE contours (a line "kind x y" a point, 12 starting a
contour, two 14 between anchors a cubic) filled even-odd at the same size, both cut to
their ink; prints the intersection over union and fails below the limit.

usage: check_eps_import.py file.eps points.txt [--limit 0.98]"""
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(__file__))
from check_contour_area import flatten  # noqa: E402
from check_eps_fill import ink_iou  # noqa: E402


def main():
    eps, points = sys.argv[1], sys.argv[2]
    limit = float(sys.argv[sys.argv.index("--limit") + 1]) if "--limit" in sys.argv else 0.98
    with open(points) as f:
        pts = [(int(k), float(x), float(y)) for k, x, y in (line.split() for line in f if line.strip())]
    rings, start = [], 0
    for i in range(1, len(pts) + 1):
        if i == len(pts) or pts[i][0] == 12:
            rings.append(flatten(pts[start:i], 32))
            start = i
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "g.png")
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pngmono", "-r144",
                        "-sOutputFile=" + png, eps], check=True)
        rendered = Image.open(png).convert("L")
    ink = ImageChops.invert(rendered).point(lambda v: 255 if v > 127 else 0).convert("1")
    box = ink.getbbox()
    if not box:
        sys.exit("Ghostscript drew nothing")
    ink = ink.crop(box)
    w, h = ink.size
    iou = ink_iou(ink, rings)
    print("iou %.4f (%d x %d pixels)" % (iou, w, h))
    sys.exit(0 if iou >= limit else 1)


if __name__ == "__main__":
    main()
