#!/usr/bin/python3
"""Outward mitred contouring of glyphs with a sharp outer corner against Shapely's mitre
buffer and the mitres of those corners.

Shapely simplifies its input before buffering (by a hundredth of the distance), so a corner
whose sides run back on each other over a few units (TeX Gyre Bonum's uni0309 turns back by
about 160 degrees on a section of one font unit) gets no spike there. The contouring mitres
every corner: the two offset lines meet at the mitre point, cut square at four pen widths
from the unmoved corner. The reference is Shapely's mitre buffer (limit 4) united with the
mitre of every outer corner of the flattened outline that turns by more than 135 degrees,
built here from the two offset lines and the cut. The result (QK road, probe_contouring
--flat, mode 11) differs from it by at most 1 % of its area (the symmetric difference).

usage: check_contouring_spikes_shapely.py QK_PROBE WORK_DIR FONT DISTANCE NAME...
DISTANCE per 1000 em; --glyphs DIR as for check_contouring_sweep_shapely.py."""
import argparse
import math
import os
import subprocess
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
from check_contouring_font_shapely import rings  # noqa: E402
from check_contouring_fonts_shapely import (BODY, mitre_reference, read_flat,  # noqa: E402
                                            read_input, shape)
from check_contouring_fonts_shapely import write_scaled as write_qk  # noqa: E402
from check_hidden_line_union_shapely import font_glyphs  # noqa: E402

LIMIT = 4
SHARP = -0.7071  # the cosine of a turn of 135 degrees
AGREE = 0.01


def unit(x, y):
    n = math.hypot(x, y)
    return x / n, y / n


def sharp_mitres(rs, d):
    """The mitre polygons (corner, both offset points, the two ends of the cut) of the
    outer corners of the rings that turn by more than 135 degrees."""
    found = []
    for r in rs:
        pts = [p for i, p in enumerate(r) if i == 0 or p != r[i - 1]]
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts = pts[:-1]
        n = len(pts)
        if n < 3:
            continue
        area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1]
                   for i in range(n)) / 2
        side = 1 if area > 0 else -1
        for i in range(n):
            a, p, b = pts[i - 1], pts[i], pts[(i + 1) % n]
            ix, iy = unit(p[0] - a[0], p[1] - a[1])
            ox, oy = unit(b[0] - p[0], b[1] - p[1])
            if (ix * oy - iy * ox) * side <= 0 or ix * ox + iy * oy > SHARP:
                continue
            nin, nout = (side * iy, -side * ix), (side * oy, -side * ox)
            pin = (p[0] + d * nin[0], p[1] + d * nin[1])
            pout = (p[0] + d * nout[0], p[1] + d * nout[1])
            bx, by = unit(nin[0] + nout[0], nin[1] + nout[1])
            half = math.acos(max(-1.0, min(1.0, nin[0] * nout[0] + nin[1] * nout[1]))) / 2
            cut = min(d / math.cos(half), LIMIT * d)

            def along(q, t):  # the point of the offset line from q along t at the cut
                s = (cut - (q[0] - p[0]) * bx - (q[1] - p[1]) * by) / (t[0] * bx + t[1] * by)
                return q[0] + s * t[0], q[1] + s * t[1]

            poly = Polygon([p, pin, along(pin, (ix, iy)), along(pout, (-ox, -oy)), pout])
            found.append(poly.buffer(0))
    return found


def main():
    parser = argparse.ArgumentParser(description="Mitred spikes against Shapely")
    parser.add_argument("qk_probe")
    parser.add_argument("work")
    parser.add_argument("font")
    parser.add_argument("distance", type=float)
    parser.add_argument("names", nargs="+")
    parser.add_argument("--glyphs")
    a = parser.parse_args()
    os.makedirs(a.work, exist_ok=True)
    raw = font_glyphs(a.font, a.glyphs) if a.glyphs else os.path.join(a.work, "glyphs.qkg")
    if not os.path.exists(raw):
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "support", "make_real_glyphs.py"),
                        a.font, raw], check=True)
    glyphs, upm, _ = read_input(raw)
    scaled = os.path.join(a.work, "spikes.qkg")
    write_qk(glyphs, a.names, BODY / upm, scaled)
    units = a.distance * BODY / 1000.0
    out = subprocess.run([a.qk_probe, "--flat", scaled, "11", str(units)],
                         capture_output=True, text=True, check=True).stdout
    results = read_flat(out)
    failures = 0
    for name in a.names:
        g = results.get(name)
        if g is None or not g["points"]:
            print("FAIL %s: no result" % name)
            failures += 1
            continue
        src, got = rings(g["source"]), shape(rings(g["result"]))
        spikes = sharp_mitres(src, units)
        buffered = mitre_reference(src, units, LIMIT)
        ref = unary_union([buffered] + spikes)
        apart = got.symmetric_difference(ref).area / ref.area
        ok = bool(spikes) and apart <= AGREE
        failures += 0 if ok else 1
        print("%s %s +%g/1000 em: %d sharp corners; area %.0f, Shapely's %.0f (%.2fx), with "
              "the mitres %.0f; apart %.4f" % ("ok  " if ok else "FAIL", name, a.distance,
                                               len(spikes), got.area, buffered.area,
                                               got.area / buffered.area, ref.area, apart))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
