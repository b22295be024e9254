#!/usr/bin/python3
"""Outward contouring at growing distances on both roads against Shapely's mitre buffer
with a mitre limit of 4.

The glyphs of a font (DejaVu Sans Mono and TeX Gyre Termes in CI) are contoured outward by
+10, +40, +80 and +120 per 1000 em on the 15000 body, in corner mode 1 (mitre) and 0
(round), overlaps removed (modes 11 and 10), on the QK road (probe_contouring --flat, the
QK glyphs of make_real_glyphs.py, curves drawn along the GK biarcs) and on the BE road
(be_contouring_probe, the BE glyphs of make_be_glyphs.py, Bezier sections flattened).

For every glyph whose flattened outline is non-empty and does not cross itself:
- an outward offset keeps every part: the result is never empty (a status 3 "every offset
  vanished" is a fault here);
- no part of the result lies more than 5 % outside the mitre buffer (limit 4) of the glyph:
  for every polygon of the result (filled as the font fills it), the area outside the
  buffer over the polygon's own area is at most 0.05. A round corner lies inside the
  mitre, and a mitre is cut square at four times the distance from its corner, as
  Shapely cuts it, so both corner modes keep inside the reference.
The largest excess of each run is listed, by glyph name and road.

A sample is run (every STEP-th glyph, 20 by default, and the glyphs named in NAMED);
KORRIN_FULL_FONTS=1 runs every glyph.

usage: check_contouring_sweep_shapely.py QK_PROBE BE_PROBE WORK_DIR FONT
       [--roads qk,be] [--distances 10,40,80,120] [--modes 11,10] [--step N]
       [--names A,B,...] [--glyphs DIR] [--be-glyphs DIR] [--jobs N]
With --names only the named glyphs are run. The test fails on any fault of the sample."""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from shapely.geometry import Polygon

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import be_probe_io  # noqa: E402
from check_be_contouring_fonts_shapely import be_glyphs, read_be_file  # noqa: E402
from check_be_contouring_fonts_shapely import write_scaled as write_be  # noqa: E402
from check_be_contouring_fonts_shapely import flat_rings  # noqa: E402
from check_contouring_font_shapely import rings  # noqa: E402
from check_contouring_fonts_shapely import (BODY, mitre_reference, parts,  # noqa: E402
                                            read_flat, read_input, shape)
from check_contouring_fonts_shapely import write_scaled as write_qk  # noqa: E402
from check_hidden_line_union_shapely import font_glyphs  # noqa: E402

MITRE_LIMIT = 4
# Share of a result's part that may lie outside the buffer.
OUTSIDE = 0.05
# Glyphs that showed faults at large distances once (each stays in the sample): shade
# blocks of many small squares, hook-above accents, narrow wedges and symmetric marks.
NAMED = {"ltshade", "shade", "dkshade", "hookabovecomb", "uni0309", "uni0309.cap",
         "ahookabove", "A", "V", "W", "M", "asterisk", "uni2605", "uni2606", "triagup",
         "triagdn", "lozenge", "uni25C6", "quotesingle", "quotedbl", "percent",
         "less", "greater", "circumflex", "caron", "acute", "grave", "dagger"}


def result_faults(src, res, units, empty):
    """(faults, excess, cover) of one glyph: the flattened source rings, the result rings,
    the distance, whether the result is empty. excess: the largest share of a result part
    outside the reference; cover: the share of the round buffer the result covers."""
    if not src or any(not Polygon(r).is_valid for r in src):
        return None
    if empty or not res:
        return ["empty"], 1.0, 0.0
    ref = mitre_reference(src, units, MITRE_LIMIT).buffer(0.5, join_style=2,
                                                          mitre_limit=MITRE_LIMIT)
    got = shape(res)
    worst = 0.0
    for p in parts(got):
        if p.geom_type != "Polygon" or p.area <= 0:
            continue
        worst = max(worst, p.difference(ref).area / p.area)
    faults = ["%.0f %% outside" % (100 * worst)] if worst > OUTSIDE else []
    # Measured, not judged: the share of the round buffer (inside the mitred one) that the
    # result covers.
    round_ref = shape(src).buffer(units)
    cover = got.intersection(round_ref).area / max(round_ref.area, 1.0)
    return faults, worst, cover


def qk_runs(probe, glyphs, upm, sample, work, base, units, mode):
    scaled = os.path.join(work, "%s.qk.qkg" % base)
    write_qk(glyphs, sample, BODY / upm, scaled)
    out = subprocess.run([probe, "--flat", scaled, str(mode), str(units)],
                         capture_output=True, text=True, check=True).stdout
    found = []
    for name, g in read_flat(out).items():
        f = result_faults(rings(g["source"]), rings(g["result"]), units,
                          not g["points"] or g["status"] == 3)
        if f is not None:
            found.append((name, g["status"]) + f)
    return found


def be_runs(probe, paths, units, mode, jobs):
    def run(path):
        out = subprocess.run([probe, "--body", str(BODY), path, str(units), str(mode)],
                             check=True, capture_output=True, text=True).stdout
        return be_probe_io.read_contour_results(out)

    with ThreadPoolExecutor(jobs) as pool:
        results = [g for part in pool.map(run, paths) for g in part]
    found = []
    for g in results:
        f = result_faults(flat_rings(g["in"]), flat_rings(g["out"]), units,
                          not g["out"] or g["status"] == 3)
        if f is not None:
            found.append((g["name"], g["status"]) + f)
    return found


def main():
    parser = argparse.ArgumentParser(description="Outward contouring against Shapely")
    parser.add_argument("qk_probe")
    parser.add_argument("be_probe")
    parser.add_argument("work")
    parser.add_argument("font")
    parser.add_argument("--roads", default="qk,be")
    parser.add_argument("--distances", default="10,40,80,120")
    parser.add_argument("--modes", default="11,10")
    parser.add_argument("--step", type=int, default=20)
    parser.add_argument("--names", default="")
    parser.add_argument("--glyphs")
    parser.add_argument("--be-glyphs")
    parser.add_argument("--jobs", type=int, default=4)
    a = parser.parse_args()
    roads = a.roads.split(",")
    distances = [int(d) for d in a.distances.split(",")]
    modes = [int(m) for m in a.modes.split(",")]
    step = 1 if os.environ.get("KORRIN_FULL_FONTS") == "1" else a.step
    names = set(a.names.split(",")) - {""}
    glyphs_dir, be_dir, jobs = a.glyphs, a.be_glyphs, a.jobs
    qk_probe, be_probe, work, font = a.qk_probe, a.be_probe, a.work, a.font
    os.makedirs(work, exist_ok=True)
    base = os.path.splitext(os.path.basename(font))[0]

    def chosen(i, name):
        if names:
            return name in names
        return i % step == 0 or name in NAMED

    failures = 0
    for road in roads:
        if road == "qk":
            raw = font_glyphs(font, glyphs_dir) if glyphs_dir else os.path.join(work, base + ".qkg")
            if not os.path.exists(raw):
                subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "support",
                                                                 "make_real_glyphs.py"),
                                font, raw], check=True)
            glyphs, upm, order = read_input(raw)
            sample = [n for i, n in enumerate(order) if chosen(i, n)]
        else:
            upm, be = read_be_file(be_glyphs(font, be_dir or work))
            sample = [g for i, g in enumerate(be) if chosen(i, g[1])]
            pieces = [p for p in (sample[i::jobs] for i in range(jobs)) if p]
            paths = []
            for i, piece in enumerate(pieces):
                paths.append(os.path.join(work, "%s.be.%d.beg" % (base, i)))
                write_be(piece, BODY / upm, paths[-1], BODY)
        for d in distances:
            units = d * BODY / 1000.0
            for mode in modes:
                if road == "qk":
                    found = qk_runs(qk_probe, glyphs, upm, sample, work, base, units, mode)
                elif not paths:
                    found = []
                else:
                    found = be_runs(be_probe, paths, units, mode, jobs)
                bad = [(n, st, fl) for n, st, fl, _, _ in found if fl]
                least = sorted(found, key=lambda f: f[4])[:4]
                found.sort(key=lambda f: -f[3])
                ok = not bad
                failures += 0 if ok else 1
                print("%s %s %s %+d/1000 em mode %d: %d glyphs, %d faults%s; largest share "
                      "outside: %s; least share of the round buffer covered: %s" %
                      ("ok  " if ok else "FAIL", base, road.upper(), d, mode, len(found),
                       len(bad),
                       (" (" + " ".join("%s[status %d: %s]" % (n, st, ", ".join(fl))
                                        for n, st, fl in bad[:30]) + ")") if bad else "",
                       ", ".join("%s %.3f" % (f[0], f[3]) for f in found[:6]),
                       ", ".join("%s %.3f" % (f[0], f[4]) for f in least)))
                sys.stdout.flush()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
