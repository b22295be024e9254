#!/usr/bin/python3
"""BE contouring (Mirvale_Contouring, mode 11) of TeX Gyre Termes glyphs that once came
out wrong, against Shapely's mitre buffer of the flattened original (filled by the sense
of rotation, as check_be_contouring_shapely.py does):
- v.sc at +10 and +40 font units: a Bezier section of no length followed by a step back of
  one unit drew a tip of no width at its left serif, whose mitre bridged the opening;
- m, g.sc, a and e at +40: the holes that the growth closes off (m's arches) and the
  counters stay holes (pieces turned against their contour were taken for outer ones);
- sigma, g, the horned o, delta, oe.sc, paragraph and Aogonek at -15: an inward offset
  breaks the ring around the counter into pieces where the hairlines vanish, and the
  counter must not come back filled;
- at and at.alt at -15: the long thin arcs of the ring must keep their crescent (the curve
  drawn through offset points far apart ran off the exact offset and closed it early);
  leaf at -15: an offset curve with that many points must still come back as Bezier
  sections (a piece of more sections than the fit takes failed the glyph);
- uni2423 at -15: every stroke is narrower than twice the distance, so nothing is left:
  an empty glyph with status 3.
Each result is within 1 % of the reference area (2.5 % inward, where the back conversion's
tolerance of 1.7 font units weighs more against the thinned strokes) and has as many
holes as it.

  check_be_contouring_named_shapely.py PROBE FONT.otf"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import be_probe_io  # noqa: E402
from check_be_contouring_shapely import filled  # noqa: E402

CASES = [("v.sc", 10), ("v.sc", 40), ("m", 40), ("g.sc", 40), ("a", 40), ("e", 40),
         ("sigma", -15), ("g", -15), ("ohorn", -15), ("delta", -15), ("oe.sc", -15),
         ("paragraph", -15), ("Aogonek", -15), ("at", -15), ("at.alt", -15), ("leaf", -15)]
VANISHING = [("uni2423", -15)]


def run(probe, beg, distance, name):
    out = subprocess.run([probe, beg, str(distance), "11", name], check=True,
                         capture_output=True, text=True).stdout
    return be_probe_io.read_contour_results(out)


def holes(shape):
    parts = list(shape.geoms) if hasattr(shape, "geoms") else [shape]
    return sum(len(p.interiors) for p in parts if p.geom_type == "Polygon")


def main():
    probe, font = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font, beg)
        for name, distance in CASES:
            glyphs = run(probe, beg, distance, name)
            if not glyphs:
                print("FAIL %s: not in the font" % name)
                failures += 1
                continue
            g = glyphs[0]
            ref = filled(g["in"]).buffer(distance, join_style=2, mitre_limit=10)
            got = filled(g["out"], True)
            rel = got.symmetric_difference(ref).area / ref.area
            bound = 0.01 if distance > 0 else 0.025
            ok = g["status"] == 0 and rel <= bound and holes(got) == holes(ref)
            print("%s %s %+d: status %d, %.2f %% off, %d holes (reference %d)" %
                  ("ok  " if ok else "FAIL", name, distance, g["status"], 100 * rel,
                   holes(got), holes(ref)))
            failures += 0 if ok else 1
        for name, distance in VANISHING:
            glyphs = run(probe, beg, distance, name)
            ok = bool(glyphs) and glyphs[0]["status"] == 3 and not glyphs[0]["out"]
            print("%s %s %+d: %s" % ("ok  " if ok else "FAIL", name, distance,
                                      "status %d, %d points left" % (
                                          glyphs[0]["status"], len(glyphs[0]["out"]))
                                      if glyphs else "not in the font"))
            failures += 0 if ok else 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
