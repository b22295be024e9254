"""Contoured polygons against Shapely's buffer: mitre joins (mode 1 and 11) and round
joins (mode 10), outward and inward.  The symmetric difference must stay below 0.5 % of
the reference area (round joins: 1.5 %, the arc is drawn with 30-degree chords) and the
Hausdorff distance below 1.5 units (round joins: 5 % of the distance)."""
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
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
