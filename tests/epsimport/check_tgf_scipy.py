#!/usr/bin/env python3
"""B-spline and pp values from SciPy for the contour kit's tests.

Input lines: "S k n t0 .. t(n+k-1) c0 .. c(n-1) | x0 x1 ..." with k the order. Output: per
spline one line "v0 v1 ..." of BSpline values and one line of PPoly.from_spline values.
"""
import sys
from scipy.interpolate import BSpline, PPoly

out = []
for line in open(sys.argv[1]):
    head, xs = line.split("|")
    f = head.split()
    k, n = int(f[1]), int(f[2])
    t = list(map(float, f[3:3 + n + k]))
    c = list(map(float, f[3 + n + k:3 + n + k + n]))
    x = list(map(float, xs.split()))
    spline = BSpline(t, c, k - 1, extrapolate=False)
    pp = PPoly.from_spline(spline, extrapolate=False)
    out.append(" ".join(repr(float(v)) for v in spline(x)))
    out.append(" ".join(repr(float(v)) for v in pp(x)))
open(sys.argv[2], "w").write("\n".join(out) + "\n")
