#!/usr/bin/python3
"""Every glyph of an OpenType CFF font through betoqk_: status 0, and every curve point of
the QK result lies on one of the glyph's cubic sections (fontTools.misc.bezierTools), every
other point on an anchor.

usage: check_betoqk_beziertools.py PROBE FONT
"""
import os
import subprocess
import sys
import tempfile

from fontTools.misc import bezierTools

TOLERANCE = 0.02  # font units; the points are evaluated in single precision


def read_be(path):
    glyphs = {}
    with open(path) as f:
        lines = iter(f.read().splitlines())
        for line in lines:
            if not line.startswith("glyph "):
                continue
            parts = line.split()
            index, count = int(parts[1]), int(parts[4])
            pts = []
            for _ in range(count):
                k, x, y, _d = next(lines).split()
                pts.append((int(k), float(x), float(y)))
            glyphs[index] = pts
    return glyphs


def sections(pts):
    out = []
    for a in range(len(pts) - 3):
        if pts[a][0] != 14 and pts[a + 1][0] == 14 and pts[a + 2][0] == 14 and pts[a + 3][0] != 14:
            c = [(p[1], p[2]) for p in pts[a:a + 4]]
            xs = [p[0] for p in c]
            ys = [p[1] for p in c]
            out.append((c, min(xs), max(xs), min(ys), max(ys)))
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


def main():
    probe, font = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        subprocess.run(["/usr/bin/python3", os.path.join(here, "..", "support", "make_be_glyphs.py"),
                        font, beg], check=True)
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
        for _ in range(count):
            k, x, y = next(lines).split()
            k, x, y = int(k), float(x), float(y)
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
    print(f"{glyphs} glyphs, {checked} points, {bad} faults")
    return 1 if bad or glyphs == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
