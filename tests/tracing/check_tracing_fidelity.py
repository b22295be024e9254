#!/usr/bin/python3
"""How closely traced glyphs follow the outline of the font they were rendered from.

For one font, at 300 and 600 dpi, clean and with seeded noise, and with one parameter
set of the tracer (the QK editor's, tolerance mode 0, or a fixed mode-2 set), the probe
renders the glyphs with FreeType, traces them into a QK font and draws every traced QK
glyph with Feylon into the recording device. This script flattens the source outline
with fontTools into the scan's pixels and measures, per glyph:
  - mean deviation = area of the symmetric difference between the drawn glyph and the
    source outline (Shapely, even-odd) / length of the source outline, in pixels; the
    same for potrace (-z black -t 2, default smoothing, GeoJSON) on the same bitmap;
  - the numbers of contours and of holes, which must be the source's;
  - on the clean scans: how many places where a curve of the source outline has a
    horizontal or vertical tangent have a QK point within one pixel (printed), and none
    without a point within EXTREME_LIMIT pixels unless the tracer drew a straight line
    through it (a source that flat); closed smooth contours (no
    corner, no line) start with a start point and close with a curve point on it;
  - the point counts of ours, of potrace (segments) and of the font's own QK conversion
    (make_real_glyphs.py).
Printed per resolution: ours and potrace's mean deviation and the point counts. Fails
when ours exceeds 1.5 x potrace's, when a count of contours or holes differs, when a
horizontal or vertical tangent has no point within EXTREME_LIMIT, when with the editor's
parameters fewer than EXTREME_SHARE of them have a point within a pixel, or when our points
reach twice the font's own in total.
Usage: check_tracing_fidelity.py <probe> <font> <text> <editor|fixed> [dpi ...]
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

from fontTools.pens.basePen import BasePen
from shapely.geometry import Polygon
from shapely.validation import make_valid

# Where a flat extreme is placed by the span arcs' tangents, the point may sit a few
# pixels along the outline from the source's extreme; none may be farther than this.
EXTREME_LIMIT = 10.0
# With the QK editor's parameters at least this share of them has a point within a pixel
# (from 84 % to 98 % per font and resolution; the fixed set draws most extremes as lines).
EXTREME_SHARE = 0.83
# Set KORRIN_LIST_MISSES=1 to list the tangents without a point within a pixel.
LIST_MISSES = os.environ.get("KORRIN_LIST_MISSES") == "1"
HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_REAL_GLYPHS = os.path.join(HERE, "..", "support", "make_real_glyphs.py")


class FlattenPen(BasePen):
    """Flattens the outline, noting which steps belong to curves."""

    def __init__(self, glyph_set, scale, ox, oy):
        super().__init__(glyph_set)
        self.scale, self.ox, self.oy = scale, ox, oy
        self.contours = []
        self.curve_steps = []

    def _map(self, p):
        return (p[0] * self.scale + self.ox, p[1] * self.scale + self.oy)

    def _moveTo(self, p):
        self.contours.append([self._map(p)])
        self.curve_steps.append([])

    def _lineTo(self, p):
        self.contours[-1].append(self._map(p))
        self.curve_steps[-1].append(False)

    def _curve(self, pts, steps=24):
        ctrl = [self._getCurrentPoint()] + list(pts)
        for i in range(1, steps + 1):
            t = i / steps
            q = list(ctrl)
            while len(q) > 1:
                q = [((1 - t) * q[k][0] + t * q[k + 1][0], (1 - t) * q[k][1] + t * q[k + 1][1])
                     for k in range(len(q) - 1)]
            self.contours[-1].append(self._map(q[0]))
            self.curve_steps[-1].append(True)

    def _qCurveToOne(self, p1, p2):
        self._curve([p1, p2])

    def _curveToOne(self, p1, p2, p3):
        self._curve([p1, p2, p3])

    def _closePath(self):
        c = self.contours[-1]
        if len(c) > 1 and c[0] != c[-1]:
            c.append(c[0])
            self.curve_steps[-1].append(False)

    def _endPath(self):
        self._closePath()

    def extremes(self):
        """Places inside curves (not at corners) where the tangent is horizontal or
        vertical: the step direction's x or y component changes sign between two curve
        steps."""
        out = []
        for c, curved in zip(self.contours, self.curve_steps):
            steps = [(c[i + 1][0] - c[i][0], c[i + 1][1] - c[i][1]) for i in range(len(c) - 1)]
            n = len(steps)
            if n < 3:
                continue
            for axis in (0, 1):
                for i in range(n):
                    a, b = steps[i - 1], steps[i]
                    if not (curved[i - 1] and curved[i]):
                        continue
                    if a[axis] * b[axis] < 0 or (a[axis] != 0 and b[axis] == 0 and
                                                 steps[(i + 1) % n][axis] * a[axis] < 0 and curved[(i + 1) % n]):
                        turn = abs(math.atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]))
                        if turn < math.radians(30):
                            out.append(c[i])
        return out


def on_traced_line(g, p):
    """Whether the traced outline runs a straight line (no curve point at either end)
    within a pixel of the place: the source is so flat there that the tracer drew a line."""
    for c, kinds in zip(g["contours"], g["kinds"]):
        for i in range(len(c) - 1):
            if kinds[i] == 14 or kinds[i + 1] == 14:
                continue
            (ax, ay), (bx, by) = c[i], c[i + 1]
            dx, dy = bx - ax, by - ay
            l2 = dx * dx + dy * dy
            t = 0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2))
            if math.hypot(ax + t * dx - p[0], ay + t * dy - p[1]) <= 1.0:
                return True
    return False


def glyph_source(font):
    if font.lower().endswith(".pfb") or font.lower().endswith(".pfa"):
        from fontTools.t1Lib import T1Font
        f = T1Font(font)
        f.parse()
        gs = f.getGlyphSet()
        enc = f.font["Encoding"]
        upem = 1.0 / f.font["FontMatrix"][0]
        return gs, (lambda ch: enc[ord(ch)]), upem, None
    from fontTools.ttLib import TTFont
    f = TTFont(font)
    cmap = f.getBestCmap()
    return f.getGlyphSet(), (lambda ch: cmap.get(ord(ch))), f["head"].unitsPerEm, f


def ring(points):
    if len(points) < 3:
        return Polygon()
    p = Polygon(points)
    return p if p.is_valid else make_valid(p)


def even_odd(rings):
    area = Polygon()
    for r in rings:
        area = area.symmetric_difference(ring(r))
    return area


def levels_of(rings):
    polys = [ring(r) for r in rings]
    out = []
    for i, p in enumerate(polys):
        probe = p.representative_point() if not p.is_empty else None
        level = 0
        for j, q in enumerate(polys):
            if i != j and probe is not None and q.area > p.area and q.contains(probe):
                level += 1
        out.append(level)
    return out


def topology(rings):
    levels = levels_of(rings)
    return (len(levels), sum(1 for v in levels if v % 2))


def potrace_result(pbm):
    run = subprocess.run(["potrace", "-z", "black", "-t", "2", "-b", "geojson", "-o", "-", pbm],
                         check=True, capture_output=True, text=True)
    rings = []
    for feature in json.loads(run.stdout)["features"]:
        geometry = feature["geometry"]
        polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
        for polygon in polygons:
            rings.extend(polygon)
    svg = subprocess.run(["potrace", "-z", "black", "-t", "2", "-b", "svg", "-o", "-", pbm],
                         check=True, capture_output=True, text=True).stdout
    segments = 0
    for d in re.findall(r' d="([^"]*)"', svg):
        for cmd, args in re.findall(r"([MmLlCcZz])([^MmLlCcZz]*)", d):
            numbers = len(re.findall(r"-?\d+(?:\.\d+)?", args))
            if cmd in "Cc":
                segments += numbers // 6
            elif cmd in "Ll":
                segments += numbers // 2
    return rings, segments


def own_qk_points(font, text):
    """Points of the font's own QK conversion, per character."""
    if not font.lower().endswith((".ttf", ".otf")):
        return {}
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "glyphs.qkg")
        run = subprocess.run(["/usr/bin/python3", MAKE_REAL_GLYPHS, font, out], capture_output=True, text=True)
        if run.returncode != 0:
            return {}
        by_name = {}
        with open(out) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0] == "glyph":
                    by_name[parts[2]] = int(parts[5])
    gs, name_of, _, _ = glyph_source(font)
    return {ch: by_name.get(name_of(ch)) for ch in text if by_name.get(name_of(ch)) is not None}


def main():
    probe, font, text, pset = sys.argv[1:5]
    dpis = [int(v) for v in sys.argv[5:]] or [300, 600]
    gs, name_of, upem, _ = glyph_source(font)
    own = own_qk_points(font, text)
    failures = []
    for dpi in dpis:
        for seed in (-1, 11):
            label_set = f"{os.path.basename(font)} {dpi} dpi {'noisy' if seed >= 0 else 'clean'} {pset}"
            ours_area = theirs_area = length = 0.0
            ours_points = theirs_points = own_points = own_ours = extremes = extremes_met = 0
            with tempfile.TemporaryDirectory() as out:
                run = subprocess.run([probe, font, str(dpi), text, str(seed), out, pset],
                                     capture_output=True, text=True)
                if run.returncode != 0:
                    failures.append(f"probe failed ({run.returncode}) at {label_set}: {run.stderr}")
                    continue
                for name in sorted(os.listdir(out)):
                    if not name.endswith(".json"):
                        continue
                    with open(os.path.join(out, name)) as f:
                        g = json.load(f)
                    ch = chr(g["number"])
                    label = f"{ch!r} {label_set}"
                    pen = FlattenPen(gs, dpi / upem, g["origin"][0], g["origin"][1])
                    gs[name_of(ch)].draw(pen)
                    source = even_odd(pen.contours)
                    outline = sum(ring(c).exterior.length if hasattr(ring(c), "exterior") else 0
                                  for c in pen.contours)
                    drawn = even_odd(g["drawn"])
                    pbm = os.path.join(out, name[:-5] + ".pbm")
                    prings, segments = potrace_result(pbm)
                    theirs = even_odd(prings)
                    ours_area += drawn.symmetric_difference(source).area
                    theirs_area += theirs.symmetric_difference(source).area
                    length += outline
                    points = sum(len(k) for k in g["kinds"])
                    ours_points += points
                    theirs_points += segments
                    if ch in own:
                        own_points += own[ch]
                        own_ours += points
                    if topology(g["drawn"]) != topology(pen.contours):
                        failures.append(f"{label}: contours and holes {topology(g['drawn'])}, "
                                        f"source {topology(pen.contours)}")
                    if seed < 0:
                        qk = [p for c in g["contours"] for p in c]
                        places = pen.extremes()
                        extremes += len(places)
                        for ex in places:
                            near = min(math.hypot(p[0] - ex[0], p[1] - ex[1]) for p in qk) if qk else 1e9
                            if near <= 1.0:
                                extremes_met += 1
                            elif LIST_MISSES:
                                q = min(qk, key=lambda p: math.hypot(p[0] - ex[0], p[1] - ex[1]))
                                print(f"miss {label}: ({ex[0]:.1f}, {ex[1]:.1f}) nearest point {near:.2f} px "
                                      f"off by ({q[0] - ex[0]:.2f}, {q[1] - ex[1]:.2f})"
                                      + (" (traced line)" if on_traced_line(g, ex) else ""))
                            elif near > EXTREME_LIMIT and not on_traced_line(g, ex):
                                failures.append(f"{label}: no point within {EXTREME_LIMIT} px of the extreme point "
                                                f"({ex[0]:.1f}, {ex[1]:.1f}) (nearest {near:.2f})")
                        for c, kinds in zip(g["contours"], g["kinds"]):
                            if kinds and all(k == 14 for k in kinds[1:]) and len(kinds) > 2:
                                if kinds[0] != 12 or c[0] != c[-1]:
                                    failures.append(f"{label}: a closed curve does not start with 12 "
                                                    f"and close on it")
            if length <= 0:
                continue
            ours = ours_area / length
            theirs = theirs_area / length
            print(f"{label_set}: mean deviation ours {ours:.3f} px, potrace {theirs:.3f} px; "
                  f"points ours {ours_points}, potrace segments {theirs_points}, "
                  f"font's own {own_points} (ours on those glyphs {own_ours})"
                  + (f"; {extremes_met} of {extremes} horizontal or vertical tangents with a point within "
                     f"a pixel" if seed < 0 else ""))
            if seed < 0 and pset == "editor" and extremes and extremes_met < EXTREME_SHARE * extremes:
                failures.append(f"{label_set}: {extremes_met} of {extremes} horizontal or vertical tangents "
                                f"with a point within a pixel, below {EXTREME_SHARE:.0%}")
            if ours > 1.5 * theirs:
                failures.append(f"{label_set}: mean deviation {ours:.3f} px above 1.5 x potrace's {theirs:.3f} px")
            if own_points and own_ours >= 2 * own_points:
                failures.append(f"{label_set}: {own_ours} points, the font's own conversion {own_points}")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
