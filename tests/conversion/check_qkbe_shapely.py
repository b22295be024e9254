#!/usr/bin/python3
"""Compares the BE outlines of converted characters with their QK outlines (Shapely).

    check_qkbe_shapely.py OUTLINES MAX_DISTANCE MAX_AREA_PERCENT [ALLOWED_PERCENT]

OUTLINES holds, for every character, a line "char <number> <name>" followed by lines
"qk <n> x y x y ..." (the QK outline as the display draws it, one line a contour) and
"be <n> x y ..." (the sampled cubics of the BE outline). The filled region of each is
taken by the even-odd rule (the symmetric difference of its contours). A character fails
when the Hausdorff distance of the two outlines exceeds MAX_DISTANCE or their areas differ
by more than MAX_AREA_PERCENT per cent of the QK area. Exit status 1 when more than
ALLOWED_PERCENT per cent of the characters (default 0) fail, or when one misses its area
by more than twice MAX_AREA_PERCENT. Lines "jk" (the same QK outline as the conversion evaluates it, the
curve that the conversion fits) are optional; their distance is listed beside a failure.
"""
import sys
from functools import reduce

from shapely.geometry import LinearRing, MultiLineString, Polygon
from shapely.validation import make_valid


def region(rings):
    polys = []
    for r in rings:
        if len(r) < 3:
            continue
        p = make_valid(Polygon(r))
        if not p.is_empty:
            polys.append(p)
    if not polys:
        return None
    return reduce(lambda a, b: a.symmetric_difference(b), polys)


def lines(rings):
    return MultiLineString([r + [r[0]] for r in rings if len(r) >= 2])


def main():
    path, max_distance, max_area = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    allowed = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    chars = []
    cur = None
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "char":
                cur = {"name": parts[2] if len(parts) > 2 else parts[1], "qk": [], "be": [], "jk": []}
                chars.append(cur)
            elif parts[0] in ("qk", "be", "jk"):
                n = int(parts[1])
                v = list(map(float, parts[2:2 + 2 * n]))
                cur[parts[0]].append([(v[2 * i], v[2 * i + 1]) for i in range(n)])
    bad = []
    worst_d = 0.0
    worst_a = 0.0
    for c in chars:
        if not c["qk"] or not c["be"]:
            bad.append((c["name"], "missing outline", 0, 0))
            continue
        d = lines(c["qk"]).hausdorff_distance(lines(c["be"]))
        if c["jk"]:
            c["dj"] = lines(c["jk"]).hausdorff_distance(lines(c["be"]))
        rq, rb = region(c["qk"]), region(c["be"])
        aq = rq.area if rq is not None else 0.0
        ab = rb.area if rb is not None else 0.0
        pa = 100.0 * abs(aq - ab) / aq if aq > 0 else 0.0
        worst_d = max(worst_d, d)
        worst_a = max(worst_a, pa)
        if d > max_distance or pa > max_area:
            bad.append((c["name"], "(model %.2f)" % c.get("dj", -1), d, pa))
    print("%d characters, largest distance %.2f, largest area difference %.3f %%"
          % (len(chars), worst_d, worst_a))
    for name, why, d, pa in bad[:40]:
        print("  %s: %s distance %.2f area %.3f %%" % (name, why, d, pa))
    area_bad = [b for b in bad if b[3] > 2 * max_area or b[1] == "missing outline"]
    share = 100.0 * len(bad) / len(chars) if chars else 0.0
    if bad:
        print("%d characters (%.2f %%) outside %.1f units or %.2f %%"
              % (len(bad), share, max_distance, max_area))
    if area_bad or share > allowed:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
