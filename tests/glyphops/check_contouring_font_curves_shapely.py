"""Every glyph of DejaVu Sans contoured by +20 and -20 units (mode 11, mitre corners)
against Shapely's mitre buffer of the glyph's own outline with its curves drawn: the
probe writes the input and the result as flattened polygons, curve sections as the
biarcs of the GK point list.  Unlike the point-polygon check beside it, this one sees
where points added or moved on a curve leave the offset curve.  The measure of a glyph
is the mean width of the disagreement (area of the symmetric difference divided by the
length of the reference outline); glyphs whose flattened input crosses itself are left
out.  The share of glyphs within 2 units must reach the floor given for each distance;
the worst are listed (the first argument after the probe and the font: how many).
With "--runs DIR" the probe's output is read from the runs contouring_font_runs.py made."""
import sys

from shapely.geometry import Polygon

from check_contouring_font_shapely import rings, shape
from contouring_font_runs import flat_output, read_flat

# Shares (in %) within 2 units that the contouring reaches; a change that goes below
# them has made outlines worse.
FLOORS = {20: 99.7, -20: 99.2}


def main():
    args = sys.argv[1:]
    runs = None
    if "--runs" in args:
        at = args.index("--runs")
        runs = args[at + 1]
        del args[at:at + 2]
    probe, qkg = args[0], args[1]
    listed = int(args[2]) if len(args) > 2 else 8
    failures = 0
    for d in (20, -20):
        widths = []
        for name, g in read_flat(flat_output(probe, qkg, d, runs)).items():
            src = rings(g["source"])
            if not src or any(not Polygon(r).is_valid for r in src):
                continue
            ref = shape(src).buffer(d, join_style=2, mitre_limit=10)
            got = shape(rings(g["result"]))
            diff = ref.area if got is None else ref.symmetric_difference(got).area
            widths.append((diff / max(ref.length, 1.0), name))
        widths.sort(reverse=True)
        good = sum(1 for w, _ in widths if w <= 2.0)
        share = 100.0 * good / max(len(widths), 1)
        ok = share >= FLOORS[d]
        print("%s distance %d: %d glyphs, %.2f %% within 2 units (floor %.2f); worst: %s" %
              ("ok  " if ok else "FAIL", d, len(widths), share, FLOORS[d],
               ", ".join("%s %.1f" % (n, w) for w, n in widths[:listed])))
        failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
