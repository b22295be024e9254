#!/usr/bin/python3
"""Compares Corvex's Bezier split, point, length and inflection routines and its line and
segment crossings with fontTools' bezierTools on a table of curves and lines.

Usage: check_bezier_tools.py <probe executable>
Inputs are integers (and parameters that are multiples of 1/64), so that the single
precision of the routines' arguments loses nothing."""
import random
import subprocess
import sys

from fontTools.misc import bezierTools as bt

TOL = 1e-4


def close(a, b, tol=TOL):
    return abs(a - b) <= tol * max(1.0, abs(b))


def curves():
    fixed = [
        ((0, 0), (0, 100), (100, 100), (100, 0)),      # C-shaped
        ((0, 0), (1, 3), (3, -3), (3, 0)),             # S-shaped
        ((0, 0), (1, 2), (2, -2), (3, 0)),             # x linear in t: b x c = 0
        ((0, 0), (300, 600), (600, -600), (900, 0)),   # the same, larger
        ((0, 0), (10, 0), (20, 0), (30, 0)),           # straight
        ((0, 0), (0, 0), (100, 50), (100, 100)),       # first control on its anchor
        ((-500, 200), (700, -900), (-300, 800), (600, 100)),
        ((0, 0), (1000, 1000), (0, 1000), (1000, 0)),  # a loop
    ]
    rnd = random.Random(20261215)
    out = list(fixed)
    for i in range(300):
        pts = [(rnd.randint(-1000, 1000), rnd.randint(-1000, 1000)) for _ in range(4)]
        if i % 4 == 0:  # x linear in t
            x0 = pts[0][0]
            d = rnd.randint(-300, 300)
            pts = [(x0 + k * d, p[1]) for k, p in enumerate(pts)]
        out.append(tuple(pts))
    return out


def flat(c):
    return " ".join(f"{v}" for p in c for v in p)


def inflection(c):
    """First parameter in (0, 1) where the curvature changes sign, from bezierTools'
    cubic parameters; accepted in 0.1 .. 0.9 as the routine does."""
    (ax, ay), (bx, by), (cx, cy), _ = bt.calcCubicParameters(*c)
    cross = lambda u, v: u[0] * v[1] - u[1] * v[0]
    a, b, cc = (ax, ay), (bx, by), (cx, cy)
    # B' x B'' = -6 (a x b) t^2 + 6 (c x a) t + 2 (c x b)
    roots = bt.solveQuadratic(-6 * cross(a, b), 6 * cross(cc, a), 2 * cross(cc, b))
    inside = sorted(r for r in roots if 0 < r < 1)
    if not inside:
        return 0, 0.0
    t = inside[0]
    return (1, t) if 0.1 <= t <= 0.9 else (0, 0.0)


def main():
    probe = sys.argv[1]
    rnd = random.Random(7)
    requests, checks = [], []
    for c in curves():
        t = rnd.randint(1, 63) / 64
        requests.append(f"split {flat(c)} {t}")
        checks.append(("split", c, t))
        requests.append(f"point {flat(c)} {t}")
        checks.append(("point", c, t))
        requests.append(f"inflect {flat(c)}")
        checks.append(("inflect", c, None))
        requests.append(f"length {flat(c)}")
        checks.append(("length", c, None))
    for i in range(400):
        seg = [(rnd.randint(-1000, 1000), rnd.randint(-1000, 1000)) for _ in range(4)]
        requests.append(f"lines {flat(seg)}")
        checks.append(("lines", seg, None))
        requests.append(f"segments {flat(seg)}")
        checks.append(("segments", seg, None))

    out = subprocess.run([probe], input="\n".join(requests) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    assert len(out) == len(requests), (len(out), len(requests))
    failures = 0
    counted = {}

    def fail(msg):
        nonlocal failures
        failures += 1
        if failures <= 20:
            print("MISMATCH", msg)

    for (kind, c, t), line in zip(checks, out):
        vals = [float(v) for v in line.split()]
        counted[kind] = counted.get(kind, 0) + 1
        if kind == "split":
            first, second = bt.splitCubicAtT(*c, t)
            want = [first[1], first[2], first[3], second[1], second[2]]
            for k, p in enumerate(want):
                if not (close(vals[k], p[0]) and close(vals[5 + k], p[1])):
                    fail(f"split {c} at {t}: point {k} {vals[k]},{vals[5 + k]} vs {p}")
        elif kind == "point":
            p = bt.cubicPointAtT(*c, t)
            if not (close(vals[0], p[0]) and close(vals[1], p[1])):
                fail(f"point {c} at {t}: {vals} vs {p}")
        elif kind == "inflect":
            found, want_t = inflection(c)
            # A root right at the 0.1 / 0.9 limits may fall either way in float.
            near_limit = abs(want_t - 0.1) < 1e-5 or abs(want_t - 0.9) < 1e-5
            if int(vals[0]) != found and not near_limit:
                fail(f"inflection {c}: found {vals[0]} vs {found} ({want_t})")
            elif found and not close(vals[1], want_t):
                fail(f"inflection {c}: t {vals[1]} vs {want_t}")
        elif kind == "length":
            want = bt.calcCubicArcLength(*c)
            # 100 chords: always a little short, by well under 0.5 % on these curves.
            if not (-5e-3 * max(1.0, want) <= vals[0] - want <= TOL * max(1.0, want)):
                fail(f"length {c}: {vals[0]} vs {want}")
        elif kind == "lines":
            status = int(vals[0])
            hits = bt.lineLineIntersections(c[0], c[1], c[2], c[3])
            if status == 0:
                if not hits:
                    # bezierTools only reports crossings ahead of both segments' ends;
                    # then the point must lie on both lines.
                    for a, b in ((c[0], c[1]), (c[2], c[3])):
                        dx, dy = b[0] - a[0], b[1] - a[1]
                        res = (dx * (vals[2] - a[1]) - dy * (vals[1] - a[0])) / (dx * dx + dy * dy) ** 0.5
                        if abs(res) > TOL * max(1.0, abs(vals[1]), abs(vals[2])):
                            fail(f"lines {c}: {vals[1:]} off the line by {res}")
                else:
                    p = hits[0].pt
                    if not (close(vals[1], p[0]) and close(vals[2], p[1])):
                        fail(f"lines {c}: {vals[1:]} vs {p}")
            elif hits:
                fail(f"lines {c}: status {status} but fontTools finds {hits}")
        elif kind == "segments":
            code = int(vals[0])
            hits = bt.segmentSegmentIntersections((c[0], c[1]), (c[2], c[3]))
            inner = [h for h in hits if 1e-3 < h.t1 < 1 - 1e-3 and 1e-3 < h.t2 < 1 - 1e-3]
            if code == 2:
                if len(hits) != 1:
                    fail(f"segments {c}: code 2 but fontTools finds {hits}")
                else:
                    p = hits[0].pt
                    if not (close(vals[1], p[0]) and close(vals[2], p[1])):
                        fail(f"segments {c}: {vals[1:]} vs {p}")
            elif inner:
                fail(f"segments {c}: code {code} but fontTools finds {inner}")
    print("checked", counted, "mismatches", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
