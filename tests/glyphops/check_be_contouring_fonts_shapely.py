#!/usr/bin/python3
"""BE contouring (Mirvale_Contouring, mode 11: mitre corners, overlaps removed) of the
glyphs of seven fonts (Liberation Sans and Serif, DejaVu Serif and Sans Mono, TeX Gyre
Termes and Cursor, Latin Modern Mono) on the 15000 body, by +10, +40, -15 and +120 per
1000 em, against Shapely's mitre buffer (limit 10) of the glyph's outline.

The font's outlines become BE glyphs (tests/support/make_be_glyphs.py: cubic sections as
they are, quadratic ones raised to cubics), scaled to 15000 units an em and rounded to
whole units there; the probe (be_contouring_probe) contours them with body size 15000, so
the core works on them unscaled and rounds its result to whole units of that body. Input
and result are flattened (32 pieces a Bezier section) and filled as the font fills them
(non-zero winding); the reference is built as check_contouring_fonts_shapely.py builds it
for the QK road (the buffer of each contour where contours touch without overlapping, the
parts and holes under the clean-up's 2000 square units dropped). Glyphs whose flattened
outline crosses itself are left out.

Per distance:
- status: every run reports 0, or 3 with an empty result where every offset vanishes; an
  empty result without status 3 is a failure;
- wholesale losses: a part of Shapely's buffer with no result over it, or a counter of the
  buffer that the result fills (as the QK check counts them); stray parts of the result
  outside the buffer;
- the shares of glyphs whose disagreement (area of the symmetric difference over the area
  of the buffer) is within 1 % and within 5 %, the glyphs above 20 % and the largest
  disagreement;
- results whose flattened rings cross themselves or each other;
- senses: results with a contour turned against its nesting (every contour inside an even
  number of others counter-clockwise, every hole clockwise);
- contours held twice: results with two contours through the same points (as the QK
  check finds them).

A sample of each font is run (every STEP-th glyph and the glyphs named in NAMED);
KORRIN_FULL_FONTS=1 runs every glyph.

usage: check_be_contouring_fonts_shapely.py PROBE WORK_DIR FONT --distance D [--step N]
       [--floors P1,P5] [--ceiling W] [--known NAME,...] [--glyphs DIR] [--jobs N]
       [--font-units]
With --font-units the glyphs are contoured in the font's own units (body size = units per
em), so the result is rounded to whole font units.
The BE glyphs of a font are read from DIR/<font name>.beg (made there when missing), else
from WORK_DIR. On the sample the test fails on a status fault, a wholesale loss, a stray
part, a crossing, a turned contour or a contour held twice of a glyph not listed as known,
on a share within 1 % below P1 or within 5 % below P5 (percent), or on a disagreement
above W (fraction). Over
whole fonts only the status faults fail it; the rest is measured and listed."""
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from shapely.geometry import Polygon

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, HERE)
import be_probe_io  # noqa: E402
from check_contouring_fonts_shapely import (MIN_AREA, crossing, losses,  # noqa: E402
                                            mitre_reference, obeying_min_area, repeated,
                                            shape)
from check_hidden_line_union_shapely import senses_right  # noqa: E402

BODY = 15000
STEPS = 32
# Glyphs that showed faults once on either road (each stays in the sample).
NAMED = {"O", "o", "e", "a", "g", "B", "R", "m", "v", "percent", "at", "ampersand",
         "sigma", "delta", "ohorn", "paragraph", "Aogonek", "oe", "leaf", "uni2423",
         "asterisk", "published", "lamed", "Aring", "uni2729", "uni272C", "uni2661",
         "uni2704", "uni2606", "uni2328", "star", "Euro", "Psi", "uni27BC", "uniF410",
         "uni04C4", "arrowdblup", "arrowdbldown", "uniA747", "threequarters", "uni2251"}


def be_glyphs(font, folder):
    """The path of the font's BE glyph file (make_be_glyphs.py) in folder, made there when
    missing: under a name of its own first, so that no reader finds half a file."""
    path = os.path.join(folder, os.path.splitext(os.path.basename(font))[0] + ".beg")
    if not os.path.exists(path):
        os.makedirs(folder, exist_ok=True)
        part = "%s.part%d" % (path, os.getpid())
        be_probe_io.make_be_glyph_file(font, part)
        os.replace(part, path)
    return path


def read_be_file(path):
    """(upm, [(index, name, advance, [point lines])]) of a BE glyph file."""
    upm, glyphs = 1000, []
    with open(path) as f:
        lines = iter(f.read().splitlines())
        for line in lines:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "unitsPerEm":
                upm = int(parts[1])
            elif parts[0] == "glyph":
                rows = [next(lines).split() for _ in range(int(parts[4]))]
                glyphs.append((int(parts[1]), parts[2], int(parts[3]), rows))
    return upm, glyphs


def round_away(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def write_scaled(glyphs, factor, path, upm=BODY):
    """The glyphs scaled by factor and rounded to whole units, as a BE glyph file."""
    with open(path, "w") as f:
        f.write("korrin-be-glyphs 1\nfont scaled\nunitsPerEm %d\n" % upm)
        for index, name, advance, rows in glyphs:
            f.write("glyph %d %s %d %d\n" % (index, name, round_away(advance * factor),
                                             len(rows)))
            for k, x, y, d in rows:
                f.write("%s %d %d %s\n" % (k, round_away(float(x) * factor),
                                           round_away(float(y) * factor), d))
            f.write("end\n")


def run(probe, path, units, body=BODY):
    out = subprocess.run([probe, "--body", str(body), path, str(units), "11"], check=True,
                         capture_output=True, text=True).stdout
    return be_probe_io.read_contour_results(out)


def flat_rings(points):
    return [r for r in (be_probe_io.flatten(c, STEPS) for c in be_probe_io.contours_of(points))
            if len(r) >= 4]


def measure(g, units, min_area=MIN_AREA):
    """The findings of one glyph: a dict, or None when its flattened outline crosses
    itself."""
    src = flat_rings(g["in"])
    if not src or any(not Polygon(r).is_valid for r in src):
        return None
    res = flat_rings(g["out"])
    found = {"name": g["name"], "status": g["status"], "faults": []}
    if g["status"] not in (0, 3) or (not g["out"] and g["status"] != 3) or (
            g["status"] == 3 and g["out"]):
        found["faults"].append("status %d with %d points" % (g["status"], len(g["out"])))
        return found
    if res and crossing(res):
        found["crossing"] = True
    if res and not senses_right(res):
        found["turned"] = True
    if repeated(g["out"]):
        found["twice"] = True
    ref = obeying_min_area(mitre_reference(src, units), min_area)
    got = shape(res) if res else None
    diff = ref.area if got is None else ref.symmetric_difference(got).area
    found["off"] = diff / max(ref.area, 1.0)
    gone, extra = losses(ref, got, abs(units))
    found["lost"], found["stray"] = gone, extra
    return found


def main():
    args = sys.argv[1:]

    def option(flag, default, kind):
        if flag in args:
            i = args.index(flag)
            value = kind(args[i + 1])
            del args[i:i + 2]
            return value
        return default

    floors = [float(v) for v in option("--floors", "0,0", str).split(",")]
    ceiling = option("--ceiling", 1e9, float)
    known = set(option("--known", "", str).split(",")) - {"", "-"}
    step = option("--step", 1, int)
    distance = option("--distance", 10, int)
    glyphs_dir = option("--glyphs", None, str)
    jobs = option("--jobs", 1, int)
    font_units = "--font-units" in args
    if font_units:
        args.remove("--font-units")
    full = os.environ.get("KORRIN_FULL_FONTS") == "1"
    if full:
        step = 1
    probe, work, font = args[0], args[1], args[2]
    os.makedirs(work, exist_ok=True)
    upm, glyphs = read_be_file(be_glyphs(font, glyphs_dir or work))
    sample = [g for i, g in enumerate(glyphs) if i % step == 0 or g[1] in NAMED or
              g[1].split(".")[0] in NAMED]
    base = os.path.splitext(os.path.basename(font))[0]
    # With --font-units the glyphs stay in the font's units and the core scales them to its
    # body and its result back, rounding to whole font units as a font editor keeps them.
    body = upm if font_units else BODY
    units = distance * body / 1000.0
    # The probe runs on pieces of the sample side by side.
    pieces = [sample[i::jobs] for i in range(jobs)]
    paths = []
    for i, piece in enumerate(pieces):
        paths.append(os.path.join(work, "%s.%d.%d.beg" % (base, step, i)))
        write_scaled(piece, body / upm, paths[-1], body)
    with ThreadPoolExecutor(jobs) as pool:
        results = [g for part in pool.map(lambda p: run(probe, p, units, body), paths)
                   for g in part]
    statuses, faults, offs, crossings, turned, lost, stray = {}, [], [], [], [], [], []
    twice = []
    for g in results:
        statuses[g["status"]] = statuses.get(g["status"], 0) + 1
        # The clean-up's smallest area is one of the 15000 body.
        f = measure(g, units, MIN_AREA * (body / BODY) ** 2)
        if f is None:
            continue
        if f["faults"]:
            faults.append("%s(%s)" % (f["name"], "; ".join(f["faults"])))
            continue
        offs.append((f["off"], f["name"]))
        if f.get("crossing"):
            crossings.append(f["name"])
        if f.get("turned"):
            turned.append(f["name"])
        if f.get("twice"):
            twice.append(f["name"])
        if f["lost"]:
            lost.append("%s(%s)" % (f["name"], ",".join(f["lost"])))
        if f["stray"]:
            stray.append("%s(%s)" % (f["name"], ",".join(f["stray"])))
    offs.sort(reverse=True)
    n = max(len(offs), 1)
    share1 = 100.0 * sum(1 for w, _ in offs if w <= 0.01) / n
    share5 = 100.0 * sum(1 for w, _ in offs if w <= 0.05) / n
    above = [name for w, name in offs if w > 0.20]
    worst = offs[0][0] if offs else 0.0
    unknown = [x for x in crossings + turned + lost + stray + twice
               if x.split("(")[0] not in known]
    ok = not faults and (full or (not unknown and share1 >= floors[0] and
                                  share5 >= floors[1] and worst <= ceiling))
    print("%s %s %+d/1000 em: %d glyphs (%d measured), statuses %s; %.2f %% within 1 %% "
          "(floor %.2f), %.2f %% within 5 %% (floor %.2f), %d above 20 %%%s; worst %.3f "
          "(ceiling %.3f): %s" %
          ("ok  " if ok else "FAIL", base, distance, len(results), len(offs), statuses,
           share1, floors[0], share5, floors[1], len(above),
           (" (" + " ".join(above[:20]) + ")") if above else "", worst, ceiling,
           ", ".join("%s %.3f" % (nm, w) for w, nm in offs[:8])))
    print("  lost: %s; stray: %s; %d crossing: %s; %d turned: %s; %d held twice: %s; "
          "status faults: %s" %
          (" ".join(lost) or "none", " ".join(stray) or "none", len(crossings),
           " ".join(crossings) or "none", len(turned), " ".join(turned) or "none",
           len(twice), " ".join(twice) or "none", " ".join(faults) or "none"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
