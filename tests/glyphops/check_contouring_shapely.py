"""Contoured polygons against Shapely's buffer: mitre joins (mode 1 and 11), round joins
(mode 10) and bevelled spikes (mode 12), outward and inward.  The symmetric difference
must stay below 0.5 % of the reference area (round joins: 1.5 %, the arc is drawn with
30-degree chords) and the Hausdorff distance below 1.5 units (round joins: 5 % of the
distance).  Mode 12 cuts only spikes (turns of more than 135 degrees), at the distance
from the corner, across the bisector: Shapely's mitre limited to 1.0 does the same, so
it is compared on shapes whose other outer corners are concave (a star outward, a
notch inward)."""
import math
import subprocess
import sys

from shapely.geometry import Polygon


def contours(text):
    rings, cur = [], []
    for line in text.split("\n"):
        if not line.strip():
            continue
        k, x, y = line.split()
        if int(k) == 12 and cur:
            rings.append(cur)
            cur = []
        cur.append((float(x), float(y)))
    if cur:
        rings.append(cur)
    return rings


def probe(exe, mode, d, pts):
    inp = "%d %g %d\n" % (mode, d, len(pts)) + "".join("%g %g\n" % p for p in pts)
    out = subprocess.run([exe], input=inp, capture_output=True, text=True, check=True)
    return contours(out.stdout)


SHAPES = {
    "square": [(0, 0), (1000, 0), (1000, 1000), (0, 1000)],
    "triangle": [(0, 0), (1200, 0), (500, 900)],
    "L": [(0, 0), (1000, 0), (1000, 300), (300, 300), (300, 1000), (0, 1000)],
    "T": [(0, 700), (400, 700), (400, 0), (700, 0), (700, 700), (1100, 700), (1100, 1000),
          (0, 1000)],
    "hexagon": [(500, 0), (933, 250), (933, 750), (500, 1000), (67, 750), (67, 250)],
}

# Shapes for the bevel of spikes: (points, distances).
SPIKED = {
    # Turned by 9 degrees: no edge lies within 8 degrees of an axis (there the cut
    # direction snaps to the other axis, which Shapely does not do).
    "star": ([(500 + 500 * math.sin(math.radians(9 + 36 * i)) * (1 if i % 2 == 0 else 0.38),
               500 + 500 * math.cos(math.radians(9 + 36 * i)) * (1 if i % 2 == 0 else 0.38))
              for i in range(10)][::-1], (30, 50)),
    "notch": ([(0, 0), (1000, 0), (1000, 1000), (560, 1000), (500, 300), (440, 1000),
               (0, 1000)], (-20, -40)),
}


def main():
    exe = sys.argv[1]
    failures = 0
    cases = [(1, 30, "mitre"), (11, 40, "mitre"), (11, -40, "mitre"), (11, -25, "mitre"),
             (10, 100, "round")]
    for name, pts in SHAPES.items():
        ref_poly = Polygon(pts)
        for mode, d, join in cases:
            if mode == 1 and name in ("L", "T"):
                continue  # overlap mode 0 keeps the loops of concave corners
            rings = probe(exe, mode, d, pts)
            if join == "mitre":
                ref = ref_poly.buffer(d, join_style=2, mitre_limit=20)
                area_tol, haus_tol = 0.005, 1.5
            else:
                ref = ref_poly.buffer(d, join_style=1, resolution=32)
                area_tol, haus_tol = 0.015, 0.05 * abs(d)
            if len(rings) != 1:
                print("FAIL %s mode %d d %g: %d contours" % (name, mode, d, len(rings)))
                failures += 1
                continue
            got = Polygon(rings[0])
            if not got.is_valid:
                print("FAIL %s mode %d d %g: invalid polygon" % (name, mode, d))
                failures += 1
                continue
            sym = got.symmetric_difference(ref).area / ref.area
            haus = got.hausdorff_distance(ref)
            ok = sym <= area_tol and haus <= haus_tol
            print("%s %s mode %d d %g: sym %.5f haus %.3f" %
                  ("ok  " if ok else "FAIL", name, mode, d, sym, haus))
            failures += 0 if ok else 1
    for name, (pts, dists) in SPIKED.items():
        pts = [(round(x), round(y)) for x, y in pts]
        ref_poly = Polygon(pts)
        assert ref_poly.exterior.is_ccw, name
        for d in dists:
            rings = probe(exe, 12, d, pts)
            ref = ref_poly.buffer(d, join_style=2, mitre_limit=1.0)
            if len(rings) != 1 or not Polygon(rings[0]).is_valid:
                print("FAIL %s mode 12 d %g: %d contours" % (name, d, len(rings)))
                failures += 1
                continue
            got = Polygon(rings[0])
            sym = got.symmetric_difference(ref).area / ref.area
            haus = got.hausdorff_distance(ref)
            ok = sym <= 0.005 and haus <= 1.5
            print("%s %s mode 12 d %g: sym %.5f haus %.3f" %
                  ("ok  " if ok else "FAIL", name, d, sym, haus))
            failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
