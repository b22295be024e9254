#!/usr/bin/python3
"""Every glyph of an OpenType CFF font or a Type 1 font through betoqk_: status 0, every
curve point of the QK result lies on one of the glyph's cubic sections
(fontTools.misc.bezierTools), every other point on an anchor, and every closed contour runs
counter-clockwise on an even nesting level and clockwise on an odd one.

usage: check_betoqk_beziertools.py PROBE FONT
"""
import os
import subprocess
import sys
import tempfile

from fontTools.misc import bezierTools

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402
from be_probe_io import inside, read_be, signed_area  # noqa: E402

TOLERANCE = 0.02  # font units; the points are evaluated in single precision


def tidied(c):
    """The section as the conversion tidies it: a control point within 1 unit of its anchor
    (in x and in y) lies on the anchor."""
    p0, p1, p2, p3 = c
    if abs(p1[0] - p0[0]) <= 1 and abs(p1[1] - p0[1]) <= 1:
        p1 = p0
    if abs(p3[0] - p2[0]) <= 1 and abs(p3[1] - p2[1]) <= 1:
        p2 = p3
    return [p0, p1, p2, p3]


def sections(pts):
    out = []
    for a in range(len(pts) - 3):
        if pts[a][0] != 14 and pts[a + 1][0] == 14 and pts[a + 2][0] == 14 and pts[a + 3][0] != 14:
            c = [(p[1], p[2]) for p in pts[a:a + 4]]
            xs = [p[0] for p in c]
            ys = [p[1] for p in c]
            for cubic in ([c, tidied(c)] if tidied(c) != c else [c]):
                out.append((cubic, min(xs), max(xs), min(ys), max(ys)))
    return out


def on_cubic(c, px, py):
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = bezierTools.calcCubicParameters(*c)
    roots = []
    for sol, (a, b, cc, d), target in (("x", (ax, bx, cx, dx), px), ("y", (ay, by, cy, dy), py)):
        if abs(a) + abs(b) + abs(cc) > 1e-9:
            roots += bezierTools.solveCubic(a, b, cc, d - target)
    for t in roots:
        if -1e-6 <= t <= 1 + 1e-6:
            t = min(1.0, max(0.0, t))
            qx = ((ax * t + bx) * t + cx) * t + dx
            qy = ((ay * t + by) * t + cy) * t + dy
            if abs(qx - px) <= TOLERANCE and abs(qy - py) <= TOLERANCE:
                return True
    return False


def orientation_faults(index, points):
    """Contours (lists of (x, y), closed) whose sense disagrees with their nesting level."""
    contours, current = [], None
    for k, x, y in points:
        if k == 12:
            current = []
            contours.append(current)
        if current is not None:
            current.append((x, y))
    contours = [c for c in contours if len(c) > 3 and c[0] == c[-1]]
    faults = 0
    for i, c in enumerate(contours):
        area = signed_area(c)
        if abs(area) < 1.0:
            continue
        levels = set()
        for px, py in (c[0], c[len(c) // 2]):
            levels.add(sum(1 for j, o in enumerate(contours) if j != i and inside(o, px, py)))
        if len(levels) != 1:
            continue  # a test point on another contour: no clear level
        level = levels.pop()
        if (area > 0) != (level % 2 == 0):
            print(f"glyph {index}: contour {i} on level {level} has area {area}")
            faults += 1
    return faults


def main():
    probe, font = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font, beg)
        be = read_be(beg)
        out = subprocess.run([probe, beg], check=True, capture_output=True, text=True).stdout
    bad = 0
    glyphs = 0
    checked = 0
    lines = iter(out.splitlines())
    for line in lines:
        _, index, status, count = line.split()
        index, status, count = int(index), int(status), int(count)
        glyphs += 1
        pts = be[index]
        secs = sections(pts)
        anchors = {(p[1], p[2]) for p in pts if p[0] != 14}
        if status != 0:
            print(f"glyph {index}: status {status}")
            bad += 1
        result = be_probe_io.read_points(lines, count)
        for k, x, y in result:
            checked += 1
            if k != 14:
                if (x, y) not in anchors:
                    print(f"glyph {index}: point {k} ({x}, {y}) is no anchor")
                    bad += 1
                continue
            if not any(lx - 1 <= x <= hx + 1 and ly - 1 <= y <= hy + 1 and on_cubic(c, x, y)
                       for c, lx, hx, ly, hy in secs):
                print(f"glyph {index}: curve point ({x}, {y}) off every section")
                bad += 1
        bad += orientation_faults(index, result)
    print(f"{glyphs} glyphs, {checked} points, {bad} faults")
    return 1 if bad or glyphs == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
