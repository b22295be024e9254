"""Glyphs of seven fonts (Liberation Sans and Serif, DejaVu Serif and Sans Mono, TeX Gyre
Termes and Cursor, Latin Modern Mono; CFF outlines made quadratic by fontTools' cu2qu)
scaled to the 15000 body and contoured by +10, +40, -15 and +120 per 1000 em, against
Shapely's buffer of the glyph's outline (filled as the font fills it: overlapping
contours by the non-zero winding rule) with its curves drawn (the probe flattens input
and result along the GK biarcs): mode 11 (mitre corners) against the mitre buffer
(limit 10), mode 10 (round corners) against the round buffer. Glyphs whose flattened
outline crosses itself are left out. Where a glyph's contours touch without overlapping
(an outlined star whose inner star meets the outer one at its tips) the mitre reference
is the buffer of each contour, not of the pieces Shapely cuts the region into at the
touching points (see touching_contours).

Both references obey the contouring's own smallest area: its clean-up removes every
contour of a result whose area is below min_contour_area (2000 square units, the setting
the probe leaves at its default), outer contours and holes alike. Where an inward offset
all but closes a stroke (a thin ring of a heart or a star shrunk until only its widest
bends keep a sliver), Shapely's buffer keeps specks of a few hundred square units that the
contouring drops by that rule and rightly reports as vanished (status 3, empty result).
So the parts of the buffer whose outline encloses less than that area are dropped and its
holes of less than that area filled (see obeying_min_area), in the disagreement and in
the wholesale losses alike; --min-area sets another area (0 keeps the buffer whole).

Per distance and corner mode:
- status: a glyph whose offsets all vanish says so (status 3, empty result), never comes
  back unchanged; an empty result without status 3 or an unchanged one is a failure;
- wholesale losses: a part (polygon) of Shapely's buffer with no result over it, or a
  counter (hole) of the buffer that the result fills, where the part or counter is
  larger than (distance / 2)^2 and more than 0.5 % of the buffer's area (a counter is
  what its islands leave free of it: an island is ink of its own, not a filling);
- stray parts: a part of the result that lies (almost) outside the buffer;
- the share of glyphs whose disagreement (area of the symmetric difference over the
  area of the buffer) is within 1 %, and the largest disagreement;
- mode 11: results whose rings (the result points) cross themselves or each other;
- senses: results with a contour turned against its nesting (every contour inside an
  even number of others runs counter-clockwise, every hole clockwise, opposite to the
  contour around it);
- contours held twice: results with two contours through the same points (the same
  kinds, from any start, in either sense), as a composite that places one dot twice
  gives them unless the overlap removal keeps one.

A sample of each font is run (every STEP-th glyph and the glyphs named in NAMED);
KORRIN_FULL_FONTS=1 runs every glyph.

usage: check_contouring_fonts_shapely.py PROBE WORK_DIR FONT [--distance D] [--modes 11,10]
       [--floors 11:P,10:P] [--ceilings 11:W,10:W] [--known NAME,...] [--step N]
       [--min-area A] [--glyphs DIR]
With --glyphs DIR the fonts' QK glyphs are read from DIR/<font name>.qkg (made there by
make_real_glyphs.py when missing; a fixture makes them once a run for the four distances
of a font), else from WORK_DIR (made there when missing).
On the sample the test fails on a status fault, a wholesale loss, a stray part, a
crossing in mode 11, a contour turned against its nesting or a contour held twice of a
glyph not listed as known, on a share within 1 % below the
floor P (percent) of its corner mode or a disagreement above the ceiling W (fraction).
Over whole fonts only the status faults fail it; the rest is measured and listed."""
import os
import subprocess
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

from check_contouring_font_shapely import rings
from contouring_font_runs import read_flat as runs_read_flat
from check_hidden_line_union_shapely import font_glyphs
from check_hidden_line_union_shapely import senses_right
from check_hidden_line_union_shapely import shape as nonzero_shape


def shape(rs):
    """The region of the rings as a font fills it (non-zero winding): contours of a glyph
    may overlap (the horn of DejaVu's o, the ring of Liberation's Aring), and their
    overlap is ink, not a counter. Rings that keep clear of each other are read as
    nested (the faster even-odd union), the others through their faces' winding."""
    polys = [Polygon(r) for r in rs]
    clear = all(p.is_valid for p in polys) and not any(
        polys[i].exterior.intersects(polys[j].exterior)
        for i in range(len(polys)) for j in range(i + 1, len(polys)))
    if not clear:
        return nonzero_shape(rs)
    g = None
    for p in polys:
        g = p if g is None else g.symmetric_difference(p)
    return g

def touching_contours(rs):
    """The contours of a glyph by nesting level (outer ones, holes, islands in holes ...)
    where they touch without overlapping (an outlined star whose inner star meets the
    outer one at its tips), or None. Shapely reads such a region as the pieces between
    the touching points, and its mitre buffer gives each piece's tip at such a point a
    spike of up to the mitre limit; contouring offsets the glyph's contours, whose corners
    those points are not. A contour's level is the number of others around it; contours
    of one level share no area, and the levels laid over each other (outer ones less
    holes plus islands ...) must fill as the font does."""
    polys = [Polygon(r) for r in rs]
    if len(polys) < 2 or not all(p.is_valid for p in polys):
        return None
    around = [p.buffer(1.0) for p in polys]
    levels = [sum(1 for j in range(len(polys)) if j != i and around[j].contains(polys[i]))
              for i in range(len(polys))]
    by_level = [[p for p, lv in zip(polys, levels) if lv == k] for k in range(max(levels) + 1)]
    for group in by_level:
        if not group:
            return None
        for i in range(len(group)):
            for j in range(i + 1, len(group)):
                if group[i].intersection(group[j]).area > 1e-6 * min(group[i].area,
                                                                       group[j].area):
                    return None
    region = None
    for k, group in enumerate(by_level):
        u = unary_union(group)
        region = u if region is None else (region.difference(u) if k % 2 else region.union(u))
    filled = shape(rs)
    if region.symmetric_difference(filled).area > 1e-6 * max(filled.area, 1.0):
        return None
    return by_level


def mitre_reference(rs, units, limit=4):
    """Shapely's mitre buffer (a mitre cut square at limit times the distance from its
    corner, as the contouring cuts it) of the glyph; where its contours touch without
    overlapping (touching_contours), the buffers of its contours: the outer ones grown,
    less the holes shrunk, with the islands in them grown ..."""
    style = dict(join_style=2, mitre_limit=limit)
    split = touching_contours(rs) if not all_clear(rs) else None
    if split is None:
        return shape(rs).buffer(units, **style)
    region = None
    for k, group in enumerate(split):
        u = unary_union([p.buffer(-units if k % 2 else units, **style) for p in group])
        region = u if region is None else (region.difference(u) if k % 2 else region.union(u))
    return region


def obeying_min_area(region, min_area):
    """The region as the contouring's clean-up leaves it: the parts whose outline encloses
    less than min_area dropped, the holes of less than min_area filled."""
    if min_area <= 0:
        return region
    kept = []
    for p in parts(region):
        if p.geom_type != "Polygon" or Polygon(p.exterior).area < min_area:
            continue
        kept.append(Polygon(p.exterior, [h for h in p.interiors
                                         if Polygon(h).area >= min_area]))
    if not kept:
        return Polygon()
    return kept[0] if len(kept) == 1 else unary_union(kept)


def all_clear(rs):
    polys = [Polygon(r) for r in rs]
    return all(p.is_valid for p in polys) and not any(
        polys[i].exterior.intersects(polys[j].exterior)
        for i in range(len(polys)) for j in range(i + 1, len(polys)))


HERE = os.path.dirname(os.path.abspath(__file__))
MAKE = os.path.join(HERE, "..", "support", "make_real_glyphs.py")
BODY = 15000.0
# The contouring's min_contour_area: its clean-up removes every smaller contour.
MIN_AREA = 2000.0
DISTANCES = (10, 40, -15, 120)
# Glyphs that showed faults once (each stays in the sample).
NAMED = {"arrowleft", "arrowright", "arrowup", "arrowdown", "arrowboth", "arrowupdn",
         "uni2190", "uni2191", "uni2192", "uni2193", "uni2194", "uni2195", "one.superior",
         "q", "asterisk", "uni2729", "O", "published", "openbullet", "o", "e", "a", "g",
         "B", "R", "percent", "at", "ampersand", "v.sc", "onesuperior", "uni270F", "uni260F",
         "uni2655", "uni270C", "uni272C", "uni272D", "circleplus", "uni2070", "ohorn",
         "Aring", "lamed", "he", "uni043C", "uni2620", "uni2661", "uni2704",
         "uni2606", "uni2251"}


def read_input(path):
    glyphs, upm, order = {}, 1000, []
    with open(path) as f:
        name, rows = None, []
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "unitsPerEm":
                upm = int(parts[1])
            elif parts[0] == "glyph":
                name, rows = parts[2], []
            elif parts[0] == "end":
                glyphs[name] = rows
                order.append(name)
                name = None
            elif name is not None and len(parts) == 3:
                rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    return glyphs, upm, order


def write_scaled(glyphs, order, factor, path):
    with open(path, "w") as f:
        f.write("korrin-qk-glyphs 1\nfont scaled\nunitsPerEm 15000\n")
        for i, name in enumerate(order):
            rows = glyphs[name]
            f.write("glyph %d %s 0 0 %d\n" % (i, name, len(rows)))
            for k, x, y in rows:
                f.write("%d %d %d\n" % (k, round(x * factor), round(y * factor)))
            f.write("end\n")


def read_flat(text):
    return runs_read_flat(text, status=True)


def crossing(rs):
    polys = [Polygon(r) for r in rs]
    for i in range(len(polys)):
        if not polys[i].is_valid:
            return True
        for j in range(i + 1, len(polys)):
            if polys[i].exterior.crosses(polys[j].exterior):
                return True
    return False


def repeated(rows):
    """Whether the points (kind, x, y) hold one contour twice: two contours through the
    same points with the same kinds, from any start and in either sense. They fill the
    same ground, so no measure of the region sees them, yet a font editor shows both."""
    seen = set()
    contour = []
    for row in list(rows) + [(12, None, None)]:
        if row[0] == 12 and contour:
            # The closing point repeats the start with the start's own kind.
            v = contour[1:] if len(contour) > 1 and contour[-1][1:] == contour[0][1:] else contour
            low = min(v)
            key = min(tuple(w[i:] + w[:i]) for w in (v, v[::-1])
                      for i in range(len(w)) if w[i] == low)
            if key in seen:
                return True
            seen.add(key)
            contour = []
        contour.append(row)
    return False


def parts(g):
    if g is None or g.is_empty:
        return []
    return list(g.geoms) if hasattr(g, "geoms") else [g]


def free_counter(hole, region):
    """The part of a counter that the region leaves free: an island inside it (the inner
    star of DejaVu Sans Mono's uni272D, which fills nine tenths of the star's counter) is
    ink of its own, not a filling of the counter."""
    return Polygon(hole).difference(region)


def losses(ref, got, units):
    """Parts of the buffer without result over them and counters that the result fills,
    and parts of the result outside the buffer."""
    floor = max((units / 2.0) ** 2, 0.005 * ref.area)
    got = got if got is not None else Polygon()
    lost, stray = [], []
    for p in parts(ref):
        if p.geom_type != "Polygon":
            continue
        if p.area > floor and got.intersection(p).area < 0.05 * p.area:
            lost.append("part")
        for hole in p.interiors:
            h = free_counter(hole, ref)
            if h.area > floor and got.intersection(h).area > 0.9 * h.area:
                lost.append("counter")
    for p in parts(got):
        if p.geom_type != "Polygon":
            continue
        if p.area > floor and ref.intersection(p).area < 0.1 * p.area:
            stray.append("part")
        for hole in p.interiors:
            h = free_counter(hole, got)
            if h.area > floor and ref.intersection(h).area > 0.9 * h.area:
                stray.append("counter")
    return lost, stray


def main():
    args = sys.argv[1:]

    def option(flag, default, kind):
        if flag in args:
            i = args.index(flag)
            value = kind(args[i + 1])
            del args[i:i + 2]
            return value
        return default

    def per_mode(text):
        return {int(m): float(v) for m, v in (item.split(":") for item in text.split(",") if item)}

    floors = per_mode(option("--floors", "", str))
    ceilings = per_mode(option("--ceilings", "", str))
    known = set(option("--known", "", str).split(",")) - {"", "-"}
    step = option("--step", 1, int)
    min_area = option("--min-area", MIN_AREA, float)
    full = os.environ.get("KORRIN_FULL_FONTS") == "1"
    distances = (option("--distance", None, int),) if "--distance" in args else DISTANCES
    modes = [int(m) for m in option("--modes", "11,10", str).split(",")]
    glyphs_dir = option("--glyphs", None, str)
    if full:
        step = 1
    probe, work, fonts = args[0], args[1], args[2:]
    os.makedirs(work, exist_ok=True)
    failures = 0
    for font in fonts:
        base = os.path.splitext(os.path.basename(font))[0]
        if glyphs_dir is not None:
            raw = font_glyphs(font, glyphs_dir)
        else:
            raw = os.path.join(work, base + ".qkg")
            if not os.path.exists(raw):
                subprocess.run(["/usr/bin/python3", MAKE, font, raw], check=True)
        glyphs, upm, order = read_input(raw)
        factor = BODY / upm
        sample = [n for i, n in enumerate(order)
                  if i % step == 0 or n in NAMED or n.split(".")[0] in NAMED]
        scaled = os.path.join(work, "%s.%d.qkg" % (base, step))
        write_scaled(glyphs, sample, factor, scaled)
        for d in distances:
            units = d * BODY / 1000.0
            for mode in modes:
                out = subprocess.run([probe, "--flat", scaled, str(mode), str(units)],
                                     capture_output=True, text=True, check=True).stdout
                results = read_flat(out)
                silent, statuses, widths, crossings, lost, stray = [], {}, [], [], [], []
                turned, twice = [], []
                for name, g in results.items():
                    status = g["status"]
                    statuses[status] = statuses.get(status, 0) + 1
                    src_rows = [(k, float(round(x * factor)), float(round(y * factor)))
                                for k, x, y in glyphs[name]]
                    if status == 0 and g["points"] == src_rows:
                        silent.append(name)
                    if not g["points"] and status != 3:
                        silent.append(name)
                    src = rings(g["source"])
                    if not src or any(not Polygon(r).is_valid for r in src):
                        continue
                    if mode % 10 == 1 and status == 0 and crossing(rings(g["points"])):
                        crossings.append(name)
                    if status == 0 and g["points"] and not senses_right(rings(g["points"])):
                        turned.append(name)
                    if status == 0 and repeated(g["points"]):
                        twice.append(name)
                    if status not in (0, 3):
                        continue
                    if mode % 10:
                        ref = mitre_reference(src, units)
                    else:
                        ref = shape(src).buffer(units)
                    ref = obeying_min_area(ref, min_area)
                    got = shape(rings(g["result"]))
                    diff = ref.area if got is None else ref.symmetric_difference(got).area
                    widths.append((diff / max(ref.area, 1.0), name))
                    gone, extra = losses(ref, got, abs(units))
                    if gone:
                        lost.append("%s(%s)" % (name, ",".join(gone)))
                    if extra:
                        stray.append("%s(%s)" % (name, ",".join(extra)))
                widths.sort(reverse=True)
                share = 100.0 * sum(1 for w, _ in widths if w <= 0.01) / max(len(widths), 1)
                worst = widths[0][0] if widths else 0.0
                min_share = floors.get(mode, 0.0)
                max_worst = ceilings.get(mode, 1e9)
                unknown = [n for n in crossings + lost + stray + turned + twice
                           if n.split("(")[0] not in known]
                ok = not silent and (full or (not unknown and share >= min_share and
                                              worst <= max_worst))
                print("%s %s %+d/1000 em mode %d: %d glyphs, statuses %s, %.2f %% within 1 %%"
                      " (floor %.2f), worst %.3f (ceiling %.3f): %s; %d crossing: %s; "
                      "lost: %s; stray: %s; %d turned: %s; %d held twice: %s%s" %
                      ("ok  " if ok else "FAIL", base, d, mode, len(results), statuses, share,
                       min_share, worst, max_worst,
                       ", ".join("%s %.3f" % (n, w) for w, n in widths[:6]), len(crossings),
                       " ".join(crossings), " ".join(lost) or "none",
                       " ".join(stray) or "none", len(turned), " ".join(turned) or "none",
                       len(twice), " ".join(twice) or "none",
                       ("; unchanged or empty without status: " + " ".join(silent[:10]))
                       if silent else ""))
                sys.stdout.flush()
                failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
