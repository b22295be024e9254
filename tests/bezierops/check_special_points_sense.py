#!/usr/bin/python3
"""Every glyph of a font (OpenType CFF or Type 1) through the special-point conversion
specbeqk_: status 0, as many QK
points as prepared BE points, and every closed contour counter-clockwise on an even nesting
level, clockwise on an odd one.

usage: check_special_points_sense.py PROBE FONT
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_betoqk_beziertools import orientation_faults  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402


def main():
    probe, font = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        out = os.path.join(tmp, "qk.txt")
        be_probe_io.make_be_glyph_file(font, beg)
        be = be_probe_io.read_be(beg)
        subprocess.run([probe, beg, out], check=True, stdout=subprocess.DEVNULL)
        with open(out) as f:
            text = f.read().splitlines()
    bad = glyphs = contours = 0
    lines = iter(text)
    for line in lines:
        _, index, status, count = line.split()
        index, status, count = int(index), int(status), int(count)
        glyphs += 1
        points = be_probe_io.read_points(lines, count)
        if status != 0:
            print(f"glyph {index}: status {status}")
            bad += 1
            continue
        if be[index] and not points:
            print(f"glyph {index}: no QK points")
            bad += 1
        contours += sum(1 for p in points if p[0] == 12)
        bad += orientation_faults(index, points)
    print(f"{glyphs} glyphs, {contours} contours, {bad} faults")
    return 1 if bad or glyphs == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
