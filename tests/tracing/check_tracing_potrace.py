#!/usr/bin/python3
"""Real scans traced by the tracer, checked against potrace and the source outline.

For one font, at 300 and 600 dpi, clean and with seeded noise, the probe traces the
rendered glyphs into a QK font and writes each glyph's scan (PBM) and traced contours.
Per glyph:
  - the numbers of contours and of holes and the nesting levels of the traced contours
    (the tracer's own senses and levels) equal those of potrace (-z black -t 2 -a 0,
    GeoJSON) and, for the clean scans, those of the source outline;
    (font "synthetic": rectangles, rings, discs, slanted bars, corner-touching squares and
    single pixels, compared with potrace);
  - the symmetric difference between the traced corner polygons (even-odd) and the union
    of the black pixels is below half a pixel per pixel of outline (Shapely).
Usage: check_tracing_potrace.py <probe> <font> <text>
"""
import json
import os
import subprocess
import sys
import tempfile

from shapely.geometry import LineString, Polygon, box
from shapely.ops import unary_union
from shapely.validation import make_valid


def ring_polygon(points):
    p = Polygon(points)
    return p if p.is_valid else make_valid(p)


def levels_of(rings):
    """Nesting level of each ring: the number of other rings around it."""
    polys = [ring_polygon(r) for r in rings]
    out = []
    for i, p in enumerate(polys):
        probe = p.representative_point() if not p.is_empty else None
        level = 0
        for j, q in enumerate(polys):
            if i != j and probe is not None and q.area > p.area and q.contains(probe):
                level += 1
        out.append(level)
    return out


def topology(levels):
    return (len(levels), sum(1 for v in levels if v % 2), sorted(levels))


def potrace_rings(pbm):
    run = subprocess.run(["potrace", "-z", "black", "-t", "2", "-a", "0", "-b", "geojson", "-o", "-", pbm],
                         check=True, capture_output=True, text=True)
    rings = []
    for feature in json.loads(run.stdout)["features"]:
        geometry = feature["geometry"]
        polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
        for polygon in polygons:
            rings.extend(polygon)
    return rings


def pixels_of(pbm):
    with open(pbm) as f:
        tokens = f.read().split()
    w, h = int(tokens[1]), int(tokens[2])
    bits = tokens[3:]
    boxes = []
    for row in range(h):
        y = h - 1 - row
        x = 0
        while x < w:
            if bits[row * w + x] == "1":
                start = x
                while x < w and bits[row * w + x] == "1":
                    x += 1
                boxes.append(box(start, y, x, y + 1))
            else:
                x += 1
    return unary_union(boxes)


def even_odd(rings):
    area = Polygon()
    for r in rings:
        if len(r) >= 4:
            area = area.symmetric_difference(ring_polygon(r))
    return area


def main():
    probe, font, text = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    checked = 0
    for dpi in (300, 600):
        # The synthetic shapes are checked clean: noise around single pixels makes blobs of
        # two or three pixels whose dust measure (polygon area here, pixel count there)
        # differs by design.
        for seed in ((-1,) if font == "synthetic" else (-1, 11)):
            with tempfile.TemporaryDirectory() as out:
                run = subprocess.run([probe, font, str(dpi), text, str(seed), out], capture_output=True, text=True)
                if run.returncode != 0:
                    failures.append(f"probe failed ({run.returncode}) at {dpi} dpi: {run.stderr}")
                    continue
                for name in sorted(os.listdir(out)):
                    if not name.endswith(".json"):
                        continue
                    with open(os.path.join(out, name)) as f:
                        g = json.load(f)
                    label = f"{chr(g['number'])!r} {dpi} dpi {'noisy' if seed >= 0 else 'clean'}"
                    pbm = os.path.join(out, name[:-5] + ".pbm")
                    ours = topology(g["levels"])
                    # The tracer's senses agree with its levels: holes run the other way.
                    outer = [s for s, l in zip(g["senses"], g["levels"]) if l % 2 == 0]
                    inner = [s for s, l in zip(g["senses"], g["levels"]) if l % 2 == 1]
                    if outer and (len(set(outer)) != 1 or (inner and set(inner) == set(outer))):
                        failures.append(f"{label}: senses {g['senses']} do not follow levels {g['levels']}")
                    theirs = topology(levels_of(potrace_rings(pbm)))
                    if ours != theirs:
                        failures.append(f"{label}: traced {ours}, potrace {theirs}")
                    if seed < 0 and g["source"]:
                        source = topology(levels_of(g["source"]))
                        if ours != source:
                            failures.append(f"{label}: traced {ours}, source outline {source}")
                    pixels = pixels_of(pbm)
                    traced = even_odd(g["contours"])
                    difference = traced.symmetric_difference(pixels).area
                    outline = pixels.boundary.length
                    if outline > 0 and difference / outline >= 0.5:
                        failures.append(f"{label}: symmetric difference {difference:.1f} px^2 "
                                        f"over {outline:.1f} px of outline")
                    checked += 1
    print(f"{checked} glyph scans checked")
    for f in failures:
        print("FAIL", f)
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
