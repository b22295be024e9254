#!/usr/bin/python3
"""Checks Corvex's self-overlap search and its nearest outline position against Shapely
on random closed polygons.

Usage: check_glyph_search_shapely.py <probe executable>

- Self-overlaps: every crossing of two segments of one polygon that are not neighbours
  (and not the first and last segment meeting at the start point), as Shapely's
  intersection of the two segments gives it; a polygon with more than 50 crossings
  yields none. Polygons where two segments miss each other by less than the search's
  end tolerance are left out.
- Nearest position: the distance from a point to the polygon's outline equals Shapely's
  distance to the ring, and the reported segment or point lies at that distance."""
import random
import subprocess
import sys

from shapely.geometry import LinearRing, LineString, Point

TOL = 1e-3


def crossings(pts):
    n = len(pts)
    segs = [(pts[i], pts[(i + 1) % n]) for i in range(n)]
    out = []
    for i in range(n - 1):
        for j in range(i + 1, n):
            if j == i + 1:
                continue  # neighbours meet at their shared point
            if i == 0 and j == n - 1:
                continue  # first and last segment meet at the start point
            a, b = LineString(segs[i]), LineString(segs[j])
            g = a.intersection(b)
            if g.is_empty:
                if a.distance(b) <= 0.2:
                    return None  # within the end tolerance (0.1) of the search: not compared
                continue
            if g.geom_type != "Point":
                return None  # overlapping collinear segments: not compared
            out.append((g.x, g.y))
    return out


def polygon(rnd, n):
    return [(rnd.randint(0, 1000), rnd.randint(0, 1000)) for _ in range(n)]


def main():
    probe = sys.argv[1]
    rnd = random.Random(31)
    requests, checks = [], []
    for trial in range(300):
        pts = polygon(rnd, rnd.randint(3, 11))
        want = crossings(pts)
        if want is None:
            continue
        requests.append("overlap %d %s" % (len(pts), " ".join(f"{x} {y}" for x, y in pts)))
        checks.append(("overlap", pts, want))
        for _ in range(3):
            p = (rnd.randint(-200, 1200), rnd.randint(-200, 1200))
            requests.append("nearest %d %d %d %s" % (p[0], p[1], len(pts),
                                                     " ".join(f"{x} {y}" for x, y in pts)))
            checks.append(("nearest", pts, p))
    out = subprocess.run([probe], input="\n".join(requests) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    assert len(out) == len(requests)
    failures = 0
    counts = {"overlap": 0, "nearest": 0, "crossings": 0}

    def fail(msg):
        nonlocal failures
        failures += 1
        if failures <= 20:
            print("MISMATCH", msg)

    for (kind, pts, extra), line in zip(checks, out):
        vals = line.split()
        counts[kind] += 1
        if kind == "overlap":
            found = int(vals[0])
            got = [(float(vals[1 + 2 * i]), float(vals[2 + 2 * i])) for i in range(found)]
            want = extra if len(extra) <= 50 else []
            counts["crossings"] += len(want)
            if len(got) != len(want):
                fail(f"overlap {pts}: {len(got)} crossings vs Shapely's {len(want)}")
                continue
            for (gx, gy), (wx, wy) in zip(got, want):
                if abs(gx - wx) > TOL * max(1, abs(wx)) or abs(gy - wy) > TOL * max(1, abs(wy)):
                    fail(f"overlap {pts}: ({gx}, {gy}) vs ({wx}, {wy})")
        else:
            d, index, side = float(vals[0]), int(vals[1]), int(vals[2])
            ring = LinearRing(pts)
            want = Point(extra).distance(ring)
            if abs(d - want) > TOL * max(1.0, want):
                fail(f"nearest {extra} to {pts}: distance {d} vs Shapely's {want}")
            n = len(pts)
            if side >= 0:  # a segment, from point index (counted from 1)
                a, b = pts[(index - 1) % n], pts[index % n]
                seg = LineString([a, b]).distance(Point(extra))
                if abs(seg - want) > TOL * max(1.0, want):
                    fail(f"nearest {extra} to {pts}: segment {index} at {seg}, not {want}")
            else:  # a point
                q = pts[(index - 1) % n]
                dq = Point(q).distance(Point(extra))
                if abs(dq - want) > TOL * max(1.0, want):
                    fail(f"nearest {extra} to {pts}: point {index} at {dq}, not {want}")
    print("checked", counts, "mismatches", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
