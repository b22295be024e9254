#!/usr/bin/python3
"""Sample runs taken from the cubic sections of a real font (points and unit tangents by
fontTools' bezierTools), single sections and whole smooth runs of sections (closed ones
too), fitted by bezier_fit_run_: every run ends on its last sample, and
every sample lies within the tolerance of the fitted sections. The fitter accepts a section
by the normal offset of each sample at its parameter, which can differ from the sample's
true distance by a term of second order in the remaining tangential offset: the check
allows a tenth of the tolerance for it.

usage: check_fit_beziertools.py PROBE FONT
"""
import math
import os
import subprocess
import sys
import tempfile

from fontTools.misc import bezierTools

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_betoqk_beziertools import sections  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

TOLERANCE = 1.0
SAMPLES = 12
MAX_RUNS = 400


def point_and_tangent(params, t):
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = params
    x = ((ax * t + bx) * t + cx) * t + dx
    y = ((ay * t + by) * t + cy) * t + dy
    tx = (3 * ax * t + 2 * bx) * t + cx
    ty = (3 * ay * t + 2 * by) * t + cy
    return x, y, tx, ty


def runs_of(font_glyphs):
    runs = []
    for pts in font_glyphs.values():
        for c, *_ in sections(pts):
            if len(runs) >= MAX_RUNS:
                return runs
            params = bezierTools.calcCubicParameters(*c)
            samples = []
            for k in range(SAMPLES):
                x, y, tx, ty = point_and_tangent(params, k / (SAMPLES - 1))
                length = math.hypot(tx, ty)
                if length < 1e-6:
                    break
                samples.append((x, y, tx / length, ty / length))
            if len(samples) != SAMPLES or math.hypot(c[3][0] - c[0][0], c[3][1] - c[0][1]) < 20:
                continue
            runs.append(samples)
    return runs


def smooth_runs(font_glyphs, limit):
    """Runs of consecutive sections joined at smooth anchors, 6 samples a section."""
    runs = []
    for pts in font_glyphs.values():
        current = []
        a = 0
        while a + 3 < len(pts) and len(runs) < limit:
            if not (pts[a + 1][0] == 14 and pts[a + 2][0] == 14 and pts[a + 3][0] != 14):
                if len(current) > 12:
                    runs.append(current)
                current = []
                a += 1
                continue
            params = bezierTools.calcCubicParameters(*[(p[1], p[2]) for p in pts[a:a + 4]])
            ok = True
            part = []
            for k in range(0 if not current else 1, 7):
                x, y, tx, ty = point_and_tangent(params, k / 6)
                length = math.hypot(tx, ty)
                if length < 1e-6:
                    ok = False
                    break
                part.append((x, y, tx / length, ty / length))
            if not ok or len(current) + len(part) > 500:
                if len(current) > 12:
                    runs.append(current)
                current = []
            else:
                current.extend(part)
            a += 3
            if pts[a][0] != 15:  # a corner ends the run
                if len(current) > 12:
                    runs.append(current)
                current = []
        if len(current) > 12 and len(runs) < limit:
            runs.append(current)
    return runs


def distance_to_sections(px, py, fitted):
    best = float("inf")
    for s in range(0, len(fitted) - 3, 3):
        params = bezierTools.calcCubicParameters(*fitted[s:s + 4])
        for k in range(401):
            x, y, _, _ = point_and_tangent(params, k / 400)
            best = min(best, math.hypot(x - px, y - py))
    return best


def main():
    probe, font = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font, beg)
        glyphs = be_probe_io.read_be(beg)
        runs = runs_of(glyphs) + smooth_runs(glyphs, 200)
        path = os.path.join(tmp, "runs.txt")
        with open(path, "w") as f:
            for r in runs:
                f.write("run %d\n" % len(r))
                for i, (x, y, tx, ty) in enumerate(r):
                    nxt = r[i + 1] if i + 1 < len(r) else r[i]
                    f.write("%.6f %.6f %.9f %.9f %.6f\n" % (x, y, tx, ty,
                                                            math.hypot(nxt[0] - x, nxt[1] - y)))
        out = subprocess.run([probe, path, str(TOLERANCE)], check=True, capture_output=True,
                             text=True).stdout.splitlines()
    bad = sections_made = 0
    lines = iter(out)
    for r in runs:
        _, count = next(lines).split()
        fitted = [(x, y) for _k, x, y in be_probe_io.read_points(lines, int(count))]
        sections_made += (len(fitted) - 1) // 3
        if len(fitted) < 4 or (len(fitted) - 1) % 3:
            print(f"run from {r[0][:2]}: count {count}")
            bad += 1
            continue
        if math.hypot(fitted[-1][0] - r[-1][0], fitted[-1][1] - r[-1][1]) > 0.01:
            print(f"run from {r[0][:2]}: ends at {fitted[-1]}, not {r[-1][:2]}")
            bad += 1
        worst = max(distance_to_sections(x, y, fitted) for x, y, _, _ in r)
        if worst > 1.1 * TOLERANCE:
            print(f"run from {r[0][:2]}: a sample {worst:.3f} from the fit")
            bad += 1
    print(f"{len(runs)} runs, {sections_made} sections, {bad} faults")
    return 1 if bad or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
