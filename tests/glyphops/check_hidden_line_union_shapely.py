"""Whole hidden-line runs on real fonts: every glyph together with a copy of itself moved
by (30, 15) units, united by Corvex_HiddeinLine, against Shapely's union of the two
(each filled by the non-zero winding rule, as fonts fill overlapping components, on the
polygons of the QK points). A glyph agrees when the area of the symmetric difference is
within 1 % of the union's area, or its mean width along the union's outline (the area
over the outline's length) is within one unit (the engine places the points of a curve
anew); its counters are kept when the result has as many holes as Shapely's union (holes
wider than a unit), or when each counter of either lies within the rounding to whole units
of a hole of the other (a sliver about a unit wide that the rounding opens or closes; see
counters_match for the two kinds of counter finer than the unit grid, a bay behind a mouth
under a unit wide and a hole under a unit wide, that the rounding may open or close). The
count alone passes a counter kept but cut short: the lens of DejaVu Sans Mono uni267D
between two curves that cross at a glancing angle, whose sides the result draws about a
unit off, ends 36 units early where it is under 2 units wide (223 square units of 369). Its
senses are right when every contour inside an even number of others runs
counter-clockwise and every other one clockwise. Glyphs whose own polygons cross
themselves are left out.

usage: check_hidden_line_union_shapely.py PROBE WORK_DIR FONT [--min-agree P]
                                         [--min-counters P] [--max-turned N]
                                         [--every N] [--named NAME,NAME...] [--flat]
                                         [--glyphs DIR]
       check_hidden_line_union_shapely.py --self-test
Fails when fewer than P % of the glyphs agree (default 99) or keep their counters
(default 99), or when more than N results (default 0) have a contour turned against its
nesting. With --flat both sides are compared with their curves drawn (the probe flattens
the glyph with its moved copy and the result along the biarcs of their GK point lists)
instead of as the polygons of their QK points. With --every N only every N-th glyph of
the font and the named ones are tried (KORRIN_FULL_FONTS=1 in the environment tries every
glyph). With --glyphs DIR the font's QK glyphs are read from DIR/<font name>.qkg (made there
by make_real_glyphs.py when missing; a fixture makes them once a run for every test of the
font), else made into WORK_DIR."""
import os
import subprocess
import sys

from shapely.affinity import translate
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

from check_contouring_font_curves_shapely import read_flat
from check_contouring_font_shapely import rings

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE = os.path.join(HERE, "..", "support", "make_real_glyphs.py")
DX = 30.0


def font_glyphs(font, folder):
    """The path of the font's QK glyphs (make_real_glyphs.py) in folder, made there when
    missing: under a name of its own first, so that no reader finds half a file."""
    path = os.path.join(folder, os.path.splitext(os.path.basename(font))[0] + ".qkg")
    if not os.path.exists(path):
        os.makedirs(folder, exist_ok=True)
        part = "%s.part%d" % (path, os.getpid())
        subprocess.run(["/usr/bin/python3", MAKE, font, part], check=True)
        os.replace(part, path)
    return path


def read_glyphs(lines, header):
    glyphs, name, rows, status = {}, None, [], {}
    for line in lines:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "glyph":
            name, rows = parts[2 if header else 1], []
        elif parts[0] == "status" and name is not None:
            status[name] = parts[1]
        elif parts[0] == "end":
            if name is not None:
                glyphs[name] = rows
            name = None
        elif name is not None and len(parts) == 3:
            rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    return glyphs, status


def winding(pt, ring):
    """Winding number of the closed ring about the point (x, y); the ring may touch or
    cross itself."""
    x, y = pt
    w = 0
    n = len(ring)
    for i in range(n):
        x0, y0 = ring[i]
        x1, y1 = ring[(i + 1) % n]
        if y0 <= y < y1 or y1 <= y < y0:
            xq = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if xq > x:
                w += 1 if y1 > y0 else -1
    return w


def shape(rs):
    """The region of the rings by the non-zero winding rule: the faces of their line work
    whose winding number is not 0 (a ring that touches itself, as a hole pinched at a
    point where it meets an island, counts as it runs)."""
    if not rs:
        return None
    lines = unary_union([LineString(list(r) + [r[0]]) for r in rs])
    faces = []
    for face in polygonize(lines):
        pt = face.representative_point()
        if sum(winding((pt.x, pt.y), r) for r in rs) != 0:
            faces.append(face)
    return unary_union(faces) if faces else None


def counter_list(g):
    """Counters of a region: its holes wider than a unit (channels and slivers under a
    unit, where the polygons of QK points and the drawn curves part, are closed first by
    a closing with a disc of half a unit, which keeps a counter that meets the outline at
    a point apart from the outside; holes under 4 square units are not counted)."""
    if g is None or g.is_empty:
        return []
    g = g.buffer(0.5, join_style=1).buffer(-0.5, join_style=1)
    parts = getattr(g, "geoms", [g])
    return [Polygon(i) for p in parts if p.geom_type == "Polygon" for i in p.interiors
            if Polygon(i).area >= 4]


def holes(g):
    return len(counter_list(g))


# The result's points are whole units: rounding moves an outline by up to 0.71 units.
ROUNDING = 0.75


def raw_holes(g):
    if g is None or g.is_empty:
        return []
    return [Polygon(i) for p in getattr(g, "geoms", [g]) if p.geom_type == "Polygon"
            for i in p.interiors]


def thinner_than(g, width):
    """True when no disc of the given width fits in the region anywhere."""
    return g.buffer(-width / 2, join_style=1).is_empty


def counters_match(ref, got):
    """True when the counters of the two regions are the same up to the rounding to whole
    units: every counter of either lies (nine tenths of its area) within the rounding of
    one hole, of any width, of the other. A sliver that the rounding widens past a unit
    on one side, or narrows under it, is the same counter; a counter that is filled,
    merged into another or cut short by more than the rounding is not. Two kinds of
    counter are the rounding's business, as the grid is too coarse for them:
    - a counter that only the closing makes, of a bay whose mouth is under a unit wide,
      is kept when it lies within the rounding of the other region's outside or holes
      (in DejaVu Sans Mono uni2672 the tip of a channel 1.2 units wide beyond a neck
      under a unit wide, which the result writes a little wider, open);
    - a counter that meets a hole of the other region thinner than a unit everywhere,
      half of which lies within the counter's rounding, is kept when it is under 2.5
      units wide (a hole under a unit wide comes out of the rounding of both its sides,
      each by up to 0.71 units, closed or under 2.5 units wide). In uni261E Shapely's
      union has a lens 0.50 units wide at most (7.9 square units) between two arcs that
      meet at a glancing angle; the result's lens is 1.75 units wide and, as the
      crossings of such arcs slide along them, longer."""
    for a, b in ((ref, got), (got, ref)):
        b_holes = raw_holes(b)
        others = [h.buffer(ROUNDING, join_style=1) for h in b_holes + counter_list(b)]
        thin = [h for h in b_holes if thinner_than(h, 1.0)]
        a_holes = raw_holes(a)
        inner = None
        for c in counter_list(a):
            if any(o.intersection(c).area >= 0.9 * c.area for o in others
                   if o.intersects(c)):
                continue
            if not any(h.intersection(c).area >= 0.9 * c.area for h in a_holes
                       if h.intersects(c)):
                # A bay closed off by the closing: the other region may leave it open.
                if inner is None:
                    inner = b.buffer(-ROUNDING, join_style=1) if b is not None else None
                if inner is None or inner.intersection(c).area <= 0.1 * c.area:
                    continue
            if thinner_than(c, 2.5) and any(
                    h.intersection(c.buffer(ROUNDING, join_style=1)).area >= 0.5 * h.area
                    for h in thin if h.intersects(c)):
                continue
            return False
    return True


def signed_area(ring):
    return 0.5 * sum(ring[i][0] * ring[(i + 1) % len(ring)][1] -
                     ring[(i + 1) % len(ring)][0] * ring[i][1] for i in range(len(ring)))


def senses_right(rs):
    """Every ring inside an even number of others runs counter-clockwise, every other one
    clockwise. A ring lies inside another when the middle of one of its edges that keeps
    clear of the other ring's outline (by 0.5 units) lies inside it."""
    lines = [LineString(list(r) + [r[0]]) for r in rs]
    for i, r in enumerate(rs):
        a = signed_area(r)
        if abs(a) < 1e-9:
            continue
        depth = 0
        for j, q in enumerate(rs):
            if j == i:
                continue
            for k in range(len(r)):
                m = ((r[k][0] + r[(k + 1) % len(r)][0]) / 2,
                     (r[k][1] + r[(k + 1) % len(r)][1]) / 2)
                if lines[j].distance(Point(m)) > 0.5:
                    depth += 1 if winding(m, q) != 0 else 0
                    break
        if (a > 0) != (depth % 2 == 0):
            return False
    return True


def sample_file(path, every, named, out_path):
    """Writes the glyph file with every N-th glyph and the named ones; returns its path."""
    if every <= 1:
        return path
    with open(path) as f:
        lines = f.read().split("\n")
    out, keep, nth = [], True, 0
    for line in lines:
        parts = line.split()
        if parts and parts[0] == "glyph":
            keep = nth % every == 0 or (len(parts) > 2 and parts[2] in named)
            nth += 1
        elif not parts or parts[0] in ("korrin-qk-glyphs", "font", "unitsPerEm"):
            out.append(line)
            continue
        if keep:
            out.append(line)
    with open(out_path, "w") as f:
        f.write("\n".join(out))
    return out_path


def option(args, name, default):
    if name in args:
        i = args.index(name)
        value = float(args[i + 1])
        del args[i:i + 2]
        return value
    return default


def self_test():
    """The rule that matches counters (counters_match) on small regions, a square of 100
    units with one counter, one result against one reference: a counter kept as it is,
    widened within the rounding, filled, cut short, or finer than the unit grid on one
    side."""
    from shapely.geometry import box
    square = box(0, 0, 100, 100)

    def with_holes(*hs):
        return square.difference(unary_union(list(hs))) if hs else square

    def notch(neck):
        # A chamber 4 units square behind a neck from the left side, neck units wide.
        return unary_union([box(0, 50 - neck / 2, 10.5, 50 + neck / 2), box(10, 48, 14, 52)])

    cases = [
        ("the same counter", box(40, 40, 60, 60), box(40, 40, 60, 60), True),
        ("a counter widened by half a unit", box(40, 40, 60, 60), box(39.5, 40, 60, 60), True),
        ("a counter filled", box(40, 40, 60, 60), None, False),
        ("a counter cut to half", box(40, 40, 60, 60), box(40, 40, 60, 50), False),
        ("a hole 0.5 wide written 1.7 wide and longer", box(40, 30, 40.5, 60),
         box(39.4, 25, 41.1, 65), True),
        ("a hole 0.5 wide written 3 wide", box(40, 30, 40.5, 60), box(38.75, 25, 41.75, 65),
         False),
        ("a hole 1.2 wide written 3 wide", box(40, 30, 41.2, 60), box(38.75, 25, 41.75, 65),
         False),
    ]
    failures = 0
    for name, r, g, kept in cases:
        ref, got = with_holes(r), with_holes(*([g] if g is not None else []))
        ok = counters_match(ref, got)
        if ok != kept:
            print("FAIL %s: kept %s, expected %s" % (name, ok, kept))
            failures += 1
    # A bay behind a neck 0.6 wide is a counter once closed; the result may leave it open
    # behind a neck 1.2 wide, but not fill it.
    bays = [("a bay left open", square.difference(notch(1.2)), True),
            ("a bay filled", square, False)]
    ref = square.difference(notch(0.6))
    for name, got, kept in bays:
        ok = counters_match(ref, got)
        if ok != kept:
            print("FAIL %s: kept %s, expected %s" % (name, ok, kept))
            failures += 1
    print("%s counter rules" % ("FAIL" if failures else "ok  "))
    return 1 if failures else 0


def main():
    args = sys.argv[1:]
    if "--self-test" in args:
        sys.exit(self_test())
    min_agree = option(args, "--min-agree", 99.0)
    min_counters = option(args, "--min-counters", 99.0)
    max_turned = option(args, "--max-turned", 0)
    every = int(option(args, "--every", 1))
    named = set()
    if "--named" in args:
        i = args.index("--named")
        named = set(args[i + 1].split(","))
        del args[i:i + 2]
    if os.environ.get("KORRIN_FULL_FONTS", "0") not in ("", "0"):
        every = 1
    flat = "--flat" in args
    if flat:
        args.remove("--flat")
    glyphs_dir = None
    if "--glyphs" in args:
        i = args.index("--glyphs")
        glyphs_dir = args[i + 1]
        del args[i:i + 2]
    probe, work, fonts = args[0], args[1], args[2:]
    os.makedirs(work, exist_ok=True)
    failures = 0
    for font in fonts:
        base = os.path.splitext(os.path.basename(font))[0]
        if glyphs_dir is not None:
            path = font_glyphs(font, glyphs_dir)
        else:
            path = os.path.join(work, base + ".qkg")
            subprocess.run(["/usr/bin/python3", MAKE, font, path], check=True)
        with open(path) as f:
            inputs, _ = read_glyphs(f, True)
        path = sample_file(path, every, named, os.path.join(work, base + ".sample.qkg"))
        out = subprocess.run([probe] + (["--flat"] if flat else []) + [path, str(DX)],
                             capture_output=True, text=True, check=True).stdout
        if flat:
            flat_glyphs = read_flat(out)
            flat_src = {n: g["source"] for n, g in flat_glyphs.items()}
            results = {n: g["result"] for n, g in flat_glyphs.items()}
        else:
            results, _ = read_glyphs(out.split("\n"), False)
        total = agree = counters = senses = 0
        bad, lost, turned = [], [], []
        for name, rows in results.items():
            src = rings(inputs.get(name, []))
            if not src or any(not Polygon(r).is_valid for r in src):
                continue
            if flat:
                # The glyph and its moved copy drawn with their curves, filled together.
                ref = shape(rings(flat_src.get(name, [])))
            else:
                a = shape(src)
                ref = a.union(translate(a, DX, DX / 2))
            if ref is None or ref.area <= 0:
                continue
            total += 1
            got_rings = rings(rows)
            got = shape(got_rings)
            diff = ref.area if got is None else ref.symmetric_difference(got).area
            if diff <= 0.01 * ref.area or diff <= ref.length:
                agree += 1
            else:
                bad.append((diff / ref.area, name))
            if holes(got) == holes(ref) or counters_match(ref, got):
                counters += 1
            else:
                lost.append(name)
            if senses_right(got_rings):
                senses += 1
            else:
                turned.append(name)
        bad.sort(reverse=True)
        share = 100.0 * agree / max(total, 1)
        kept = 100.0 * counters / max(total, 1)
        ok = share >= min_agree and kept >= min_counters and len(turned) <= max_turned
        print("%s %s: %d glyphs, %.2f %% agree with Shapely's union, %.2f %% keep their "
              "counters, %d turned against their nesting; worst: %s; counters lost: %s%s" %
              ("ok  " if ok else "FAIL", base, total, share, kept, len(turned),
               ", ".join("%s %.3f" % (n, w) for w, n in bad[:6]), " ".join(lost[:10]),
               ("; turned: " + " ".join(turned[:10])) if turned else ""))
        sys.stdout.flush()
        failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
