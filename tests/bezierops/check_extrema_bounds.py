#!/usr/bin/python3
"""Mirvale_SetExtrema (tolerance 1) over every glyph of an OpenType CFF font, as it is and
turned by 30 degrees (which takes every extreme off its anchor):
- a glyph that already has its extrema (control box = bounds box, fontTools
  ControlBoundsPen / BoundsPen, for every Bezier section) gets no new points;
- afterwards the control box of every contour equals its bounds box, except where the
  outline bulges less than the tolerance beyond its anchors (an extreme within the
  tolerance of an anchor, or an anchor within half of it from the extreme's tangent, is
  left out on purpose): there the bounds box lies within the tolerance of the box of the
  contour's anchors.

usage: check_extrema_bounds.py PROBE FONT
"""
import os
import subprocess
import sys
import tempfile

from fontTools.pens.boundsPen import BoundsPen, ControlBoundsPen

import math

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

TOLERANCE = 1.0
SLACK = 0.01  # float rounding of the split points


def parse(lines, with_degrees):
    glyphs = {}
    it = iter(lines)
    for line in it:
        if not line.startswith("glyph "):
            continue
        parts = line.split()
        index = int(parts[1])
        count = int(parts[4] if with_degrees else parts[3])
        extra = int(parts[2]) if not with_degrees else 0
        glyphs[index] = (extra, be_probe_io.read_points(it, count))
    return glyphs


def boxes(contour):
    b, c = BoundsPen(None), ControlBoundsPen(None)
    for pen in (b, c):
        be_probe_io.draw(contour, pen)
    return b.bounds, c.bounds


def sections(pts):
    return [pts[a:a + 4] for a in range(len(pts) - 3)
            if pts[a][0] != 14 and pts[a + 1][0] == 14 and pts[a + 2][0] == 14]


def differ(b, c):
    return max(abs(u - v) for u, v in zip(b, c)) if b and c else 0.0


def anchor_box(contour):
    xs = [p[1] for p in contour if p[0] != 14]
    ys = [p[2] for p in contour if p[0] != 14]
    return (min(xs), min(ys), max(xs), max(ys))


def write_turned(src, dst, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    with open(src) as f, open(dst, "w") as out:
        for line in f.read().splitlines():
            v = line.split()
            if len(v) == 4 and not line.startswith("glyph"):
                x, y = float(v[1]), float(v[2])
                line = f"{v[0]} {round(c * x - s * y, 2)} {round(s * x + c * y, 2)} {v[3]}"
            out.write(line + "\n")


def check(probe, beg, label):
    with open(beg) as f:
        before = parse(f.read().splitlines(), True)
    out = subprocess.run([probe, beg], check=True, capture_output=True, text=True).stdout
    after = parse(out.splitlines(), False)
    faults = inserted = equal = bulges = total = 0
    for index, (marks, pts) in after.items():
        inserted += marks
        old = before[index][1]
        had_extrema = all(differ(*boxes(c)) <= SLACK for c in sections(old))
        if had_extrema and len(pts) != len(old):
            print(f"{label} glyph {index}: had its extrema, got {len(pts) - len(old)} new points")
            faults += 1
        for c in be_probe_io.contours_of(pts):
            total += 1
            b, cb = boxes(c)
            if differ(b, cb) <= SLACK:
                equal += 1
                continue
            bulges += 1
            d = differ(b, anchor_box(c))
            if d > TOLERANCE + SLACK:
                print(f"{label} glyph {index}: extreme {d:.3f} beyond the anchors")
                faults += 1
    print(f"{label}: {len(after)} glyphs, {inserted} extreme points inserted, {total} contours, "
          f"{equal} with control box = bounds box, {bulges} with a bulge below the tolerance, "
          f"{faults} faults")
    return faults if after else 1


def main():
    probe, font = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font, beg)
        turned = os.path.join(tmp, "turned.beg")
        write_turned(beg, turned, 30)
        faults = check(probe, beg, "upright") + check(probe, turned, "turned")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
