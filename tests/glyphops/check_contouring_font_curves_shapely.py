"""Every glyph of DejaVu Sans contoured by +20 and -20 units (mode 11, mitre corners)
against Shapely's mitre buffer of the glyph's own outline with its curves drawn: the
probe writes the input and the result as flattened polygons, curve sections as the
biarcs of the GK point list.  Unlike the point-polygon check beside it, this one sees
where points added or moved on a curve leave the offset curve.  The measure of a glyph
is the mean width of the disagreement (area of the symmetric difference divided by the
length of the reference outline); glyphs whose flattened input crosses itself are left
out.  The share of glyphs within 2 units must reach the floor given for each distance;
the worst are listed (the first argument after the probe and the font: how many)."""
import subprocess
import sys

from shapely.geometry import Polygon

from check_contouring_font_shapely import rings, shape

# Shares (in %) within 2 units that the contouring reaches; a change that goes below
# them has made outlines worse.
FLOORS = {20: 99.7, -20: 99.2}


def read_flat(text):
    glyphs, name, part = {}, None, None
    for line in text.split("\n"):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "glyph":
            name = parts[1]
            glyphs[name] = {"source": [], "result": [], "points": []}
            continue
        if parts[0] in ("source", "result", "points"):
            part = parts[0]
            continue
        if name is None or part is None or len(parts) != 3:
            continue
        glyphs[name][part].append((int(parts[0]), float(parts[1]), float(parts[2])))
    return glyphs


def main():
    probe, qkg = sys.argv[1], sys.argv[2]
    listed = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    failures = 0
    for d in (20, -20):
        out = subprocess.run([probe, "--flat", qkg, "11", str(d)], capture_output=True,
                             text=True, check=True).stdout
        widths = []
        for name, g in read_flat(out).items():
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
