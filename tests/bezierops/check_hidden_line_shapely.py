#!/usr/bin/python3
"""Checks the BE hidden-line operation against Shapely.

  check_hidden_line_shapely.py PROBE

PROBE (mirvale_hidden_line_probe) combines two circles and a square, which overlap each
other, by each operation at body sizes 1000 and 15000. The whole run combines the
contours one after the other (circle 1, circle 2, square), so the truth is the fold of
the operation over the three regions, each outline flattened finely (64 pieces a Bezier
section). The result's region is the even-odd fill of its flattened contours. Areas must
agree within 0.3 percent of the union's area.
"""
import os
import subprocess
import sys

from shapely.geometry import Polygon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

STEPS = 64


contours_of = be_probe_io.contours_of


def ring_of(contour):
    return Polygon(be_probe_io.flatten(contour, STEPS)).buffer(0)


def fold(op, regions):
    acc = regions[0]
    for r in regions[1:]:
        if op == 0:
            acc = acc.intersection(r)
        elif op == 1:
            acc = acc.difference(r)
        elif op == 2:
            acc = r.difference(acc)
        else:
            acc = acc.union(r)
    return acc


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    cases, cur, part = [], None, None
    for line in text.splitlines():
        w = line.split()
        if w[0] == "case":
            cur = {"body": int(w[1]), "op": int(w[2]), "in": [], "out": []}
        elif w[0] in ("in", "out"):
            part = w[0]
        elif w[0] == "end":
            cases.append(cur)
        else:
            cur[part].append((int(w[0]), float(w[1]), float(w[2])))
    bad = 0
    for c in cases:
        regions = [ring_of(k) for k in contours_of(c["in"])]
        want = fold(c["op"], regions).area
        got = None
        for k in contours_of(c["out"]):
            p = ring_of(k)
            got = p if got is None else got.symmetric_difference(p)
        got_area = got.area if got is not None else 0.0
        tol = 0.003 * fold(3, regions).area
        ok = abs(got_area - want) <= tol
        print("body %5d op %d: area %.1f, Shapely %.1f%s" % (c["body"], c["op"], got_area, want,
                                                              "" if ok else "  <-- off"))
        bad += not ok
    if len(cases) != 8:
        print("expected 8 cases, got %d" % len(cases))
        return 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
