#!/usr/bin/python3
"""Contoured TeX Gyre Heros glyphs against Shapely's buffer of the flattened original.

  check_be_contouring_shapely.py PROBE FONT.otf

The font's cubic outlines become BE glyphs (tests/support/make_be_glyphs.py); PROBE
(be_contouring_probe) contours a set of glyphs with Mirvale_Contouring outward by 20 and
inward by 12 font units (mitre corners, overlaps removed) and prints the BE points before
and after. Both outlines are flattened (32 pieces a Bezier section) and filled by their
sense of rotation; the reference is Shapely's buffer of the original with mitre joins.

Tolerance: a glyph is close when the area of the symmetric difference of result and
reference stays below 2.5 % of the reference area (the back conversion fits the offset
curves within 25 units of a body of 15000, 1.7 font units here) and the Hausdorff
distance of the two boundaries below 8 font units. Every glyph of a set of common
letters must be close, and 98 % of all the glyphs of the font (the others are printed:
tiny holes and notches narrower than twice the distance, and strokes thinner than twice
the inward distance). Every run must report status 0 and keep the advance width. The corners stay corners: every
corner anchor of a common letter where the outline turns by 60 to 120 degrees has a corner
anchor of the result within twice the distance.
"""
import math
import os
import subprocess
import sys
import tempfile

from shapely.geometry import Polygon
from shapely.ops import unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import be_probe_io  # noqa: E402

COMMON = ["O", "o", "H", "e", "a", "S", "g", "B", "R", "eight", "zero", "ampersand", "s",
          "c", "n", "D", "Q", "at", "percent", "x"]
STEPS = 32
MAX_AREA = 0.025
MAX_HAUSDORFF = 8.0
MITRE_LIMIT = 10.0


rings = be_probe_io.contours_of


def flatten(contour):
    return be_probe_io.flatten(contour, STEPS)


def filled(points, result=False):
    """The area by the sense of rotation (the fonts' and the suite's convention: outer
    contours counter-clockwise, holes clockwise), taken from the largest contour to the
    smallest: a counter-clockwise contour is added, a clockwise one cut out (so
    overlapping strokes count once and islands inside holes are kept). None when a
    contour crosses itself (Shapely cannot fill it by winding)."""
    parts = []
    for c in rings(points):
        ring = flatten(c)
        if len(ring) < 4:
            continue
        poly = Polygon(ring)
        if not poly.is_valid:
            if not result:
                return None
            # A spike of no width where a short section met a corner.
            poly = poly.buffer(0)
        signed = sum(ring[i][0] * ring[i + 1][1] - ring[i + 1][0] * ring[i][1]
                     for i in range(len(ring) - 1))
        parts.append((abs(signed), signed > 0, poly))
    shape = Polygon()
    for _, outer, poly in sorted(parts, key=lambda p: -p[0]):
        shape = shape.union(poly) if outer else shape.difference(poly)
    return shape


def turn_at(contour, i):
    """Turn of the outline at point i of a BE contour (radians), from its neighbours."""
    n = len(contour) - 1  # the closing point repeats the start
    a = contour[(i - 1) % n][1:]
    b = contour[i % n][1:]
    c = contour[(i + 1) % n][1:]
    d1 = math.atan2(b[1] - a[1], b[0] - a[0])
    d2 = math.atan2(c[1] - b[1], c[0] - b[0])
    t = d2 - d1
    while t > math.pi:
        t -= 2 * math.pi
    while t < -math.pi:
        t += 2 * math.pi
    return abs(t)


def lost_corners(g, distance):
    """Corner anchors of the input (turning 60 to 120 degrees) with no corner anchor of the
    result within twice the distance."""
    found = [(x, y) for c in rings(g["out"]) for i, (k, x, y) in enumerate(c)
             if k == 13 or (k == 12 and c[-1][0] == 13)]
    lost = []
    for c in rings(g["in"]):
        for i, (k, x, y) in enumerate(c[:-1]):
            if not (k == 13 or (k == 12 and c[-1][0] == 13)):
                continue
            if not math.radians(60) <= turn_at(c, i) <= math.radians(120):
                continue
            if not any(math.hypot(x - fx, y - fy) <= 2 * abs(distance) for fx, fy in found):
                lost.append((x, y))
    return lost


def run(probe, beg, distance):
    out = subprocess.run([probe, beg, str(distance), "11"], check=True,
                         capture_output=True, text=True).stdout
    glyphs, cur = [], None
    for line in out.splitlines():
        parts = line.split()
        if parts[0] == "glyph":
            cur = {"name": parts[1], "status": int(parts[2]), "adv": (int(parts[3]), int(parts[4])),
                   "in": [], "out": []}
            glyphs.append(cur)
        else:
            cur[parts[0]].append((int(parts[1]), float(parts[2]), float(parts[3])))
    return glyphs


def main():
    probe, font_path = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font_path, beg)
        for distance in (20, -12):
            glyphs = run(probe, beg, distance)
            names = set(g["name"] for g in glyphs)
            if not set(COMMON) <= names or len(glyphs) < 1000:
                print("glyphs missing: %d read" % len(glyphs))
                failures += 1
            far = 0
            worst_a, worst_h, skipped = 0.0, 0.0, 0
            for g in glyphs:
                name = "%s (%+d)" % (g["name"], distance)
                if g["status"] != 0:
                    print("%s: status %d" % (name, g["status"]))
                    failures += 1
                    continue
                if g["adv"][0] != g["adv"][1]:
                    print("%s: advance %d became %d" % (name, g["adv"][0], g["adv"][1]))
                    failures += 1
                original = filled(g["in"])
                if original is None:
                    skipped += 1
                    continue
                ref = original.buffer(distance, join_style=2, mitre_limit=MITRE_LIMIT)
                got = filled(g["out"], True)
                if got is None:
                    print("%s: a result contour crosses itself" % name)
                    failures += 1
                    continue
                if ref.area < 1.0:
                    # Empty glyphs, and glyphs thinner than the inward distance.
                    continue
                rel = got.symmetric_difference(ref).area / ref.area
                haus = got.boundary.hausdorff_distance(ref.boundary)
                worst_a, worst_h = max(worst_a, rel), max(worst_h, haus)
                if g["name"] in COMMON:
                    lost = lost_corners(g, distance)
                    if lost:
                        print("%s: corners lost at %s" % (name, lost))
                        failures += 1
                if rel > MAX_AREA or haus > MAX_HAUSDORFF:
                    print("%s: area difference %.2f %%, Hausdorff %.1f" % (name, 100 * rel, haus))
                    far += 1
                    if g["name"] in COMMON:
                        failures += 1
            print("distance %+d: %d glyphs, %d not close, worst area difference %.2f %%, worst "
                  "Hausdorff %.1f units; %d glyphs with self-crossing contours left out"
                  % (distance, len(glyphs), far, 100 * worst_a, worst_h, skipped))
            if far > len(glyphs) // 50:
                print("more than 2 %% of the glyphs not close")
                failures += 1
            if skipped > len(glyphs) // 20:
                print("too many glyphs left out")
                failures += 1
    if failures:
        print("%d failures" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
