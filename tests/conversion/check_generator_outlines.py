#!/usr/bin/python3
"""Compares the generators' converted outlines with the source font (Shapely, fontTools).

    check_generator_outlines.py OUTLINES TOLERANCE MIN_IOU [MAX_CU2QU_RATIO]

OUTLINES starts with "font <path>" and holds, for every glyph, a line "glyph <name>"
followed by lines
    q <n> x y on ...   a quadratic contour (on 1 for an on-curve point, 0 off-curve)
    c <n> x y k ...    a cubic contour (k 14 for a control point)
    s <n> x y ...      samples that the converted contours were fitted to
    m <n> x y 1 ...    the source outline as the QK curve model runs (QK glyphs)
For each kind of converted outline (q, c) the filled region (even-odd) must match the
source glyph's (fontTools, composites decomposed) by IoU of at least MIN_IOU, unless the
reference does not reach MIN_IOU itself: then by at least the reference's IoU less a margin
(the QK curve model of a QK glyph, MODEL_MARGIN; fontTools' cu2qu at TOLERANCE for a glyph
without "m" lines, CU2QU_MARGIN). A QK glyph's results must also match its QK curve model,
the outline they were converted from, by IoU of at least MIN_MODEL_IOU, and lie within
TOLERANCE (plus 0.02) of that model along their whole length, the model within that of
them. Every sample must lie within TOLERANCE (plus 0.02) of the converted outline. A result
of a glyph without "m" lines (converted from the font's own cubics) below MIN_IOU must lie
within TOLERANCE (plus 0.02) of the font's curve along its whole length, between the samples
too, and the font's curve within that of it. For the results below MIN_IOU the share of
their area that the band of one tolerance along the outline takes is printed: their loss
of area is set by that band (thin rings: up to 8 %). With MAX_CU2QU_RATIO, the quadratic
outlines together may have at most that many times the points that fontTools' cu2qu needs
for the source glyphs at TOLERANCE; cu2qu's own IoU figures are printed.
Exit status 1 on any failure; the worst cases are printed.
"""
import sys
from functools import reduce

import numpy as np
from scipy.spatial import cKDTree
from fontTools.pens.basePen import BasePen
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont
from shapely.geometry import Polygon
from shapely.validation import make_valid

# Curves are flattened into chords of at most 2 units for the areas, and of at most 1 unit
# (then cut into pieces of at most STEP) for the sample distances.
STEP = 0.25
# The least IoU of a QK glyph's converted outline with its QK curve model.
MIN_MODEL_IOU = 0.985
# How far below its reference's IoU with the font a result below MIN_IOU may lie: the QK
# curve model's, and cu2qu's at the same tolerance.
MODEL_MARGIN = 0.006
CU2QU_MARGIN = 0.012


def steps_for(*pts, step=2.0):
    length = sum(((pts[i + 1][0] - pts[i][0]) ** 2 + (pts[i + 1][1] - pts[i][1]) ** 2) ** 0.5
                 for i in range(len(pts) - 1))
    return max(4, min(4096, int(length / step) + 1))


class FlatPen(BasePen):
    def __init__(self, glyphset, step=2.0):
        super().__init__(glyphset)
        self.rings = []
        self.cur = None
        self.step = step

    def _moveTo(self, p):
        self.cur = [p]
        self.rings.append(self.cur)

    def _lineTo(self, p):
        self.cur.append(p)

    def _curveToOne(self, p1, p2, p3):
        p0 = self.cur[-1]
        steps = steps_for(p0, p1, p2, p3, step=self.step)
        for i in range(1, steps + 1):
            t = i / steps
            u = 1 - t
            self.cur.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                             u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))

    def _qCurveToOne(self, p1, p2):
        p0 = self.cur[-1]
        steps = steps_for(p0, p1, p2, step=self.step)
        for i in range(1, steps + 1):
            t = i / steps
            u = 1 - t
            self.cur.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                             u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))

    def _closePath(self):
        pass


def flatten_quadratic(pts, step=2.0):
    """pts: [(x, y, on)], starting on an on-curve point."""
    out = [pts[0][:2]]
    off = []
    for x, y, on in pts[1:]:
        if not on:
            off.append((x, y))
            continue
        a = out[-1]
        if not off:
            out.append((x, y))
            continue
        seq = [a]
        for j, o in enumerate(off):
            seq.append(o)
            if j + 1 < len(off):
                seq.append(((o[0] + off[j + 1][0]) / 2, (o[1] + off[j + 1][1]) / 2))
        seq.append((x, y))
        for j in range(0, len(seq) - 2, 2):
            p0, p1, p2 = seq[j], seq[j + 1], seq[j + 2]
            steps = steps_for(p0, p1, p2, step=step)
            for i in range(1, steps + 1):
                t = i / steps
                u = 1 - t
                out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                            u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
        off = []
    return out


def flatten_cubic(pts, step=2.0):
    out = [pts[0][:2]]
    off = []
    for x, y, k in pts[1:]:
        if k == 14:
            off.append((x, y))
            continue
        a = out[-1]
        if len(off) == 2:
            p1, p2 = off
            steps = steps_for(a, p1, p2, (x, y), step=step)
            for i in range(1, steps + 1):
                t = i / steps
                u = 1 - t
                out.append((u ** 3 * a[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * x,
                            u ** 3 * a[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * y))
        else:
            out.append((x, y))
        off = []
    return out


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


def densify(ring, step=STEP):
    a = np.array(ring, dtype=float)
    b = np.roll(a, -1, axis=0)
    n = (np.hypot(*(b - a).T) / step).astype(int) + 1
    first = np.repeat(np.cumsum(n) - n, n)
    t = (np.arange(int(n.sum())) - first) / np.repeat(n, n)
    start = np.repeat(a, n, axis=0)
    return start + (np.repeat(b, n, axis=0) - start) * t[:, None]


def tree_of(pts):
    """A search tree of the points, built by sliding midpoints (faster to build than the
    median split, and its nearest points and distances are the same)."""
    return cKDTree(pts, balanced_tree=False, compact_nodes=False)


def arc_lengths(pts):
    """The length of the path through the points up to each point."""
    c = np.zeros(len(pts))
    if len(pts) > 1:
        np.cumsum(np.hypot(*np.diff(pts, axis=0).T), out=c[1:])
    return c


def farthest_nearest(tree, pts, arc=None):
    """The largest distance of the points pts (an array) from their nearest points of the
    tree, exactly as querying every point gives it, while querying few. The distance to a
    fixed set changes by at most the distance moved, and that by at most the length of the
    path through the points between (arc: arc_lengths(pts)): between two measured points
    at distances da and db, along a path of length L, no point lies farther than
    (da + db + L) / 2. The runs of points whose bound stays below the farthest distance
    measured so far are left; the others are split into quarters and their new ends
    measured, down to runs of one step."""
    n = len(pts)
    if n <= 256:
        return float(tree.query(pts)[0].max())
    if arc is None:
        arc = arc_lengths(pts)
    d = np.full(n, np.nan)
    stride = 64
    starts = np.arange(0, n - 1, stride)
    ends = np.minimum(starts + stride, n - 1)
    at = np.union1d(starts, ends)
    d[at] = tree.query(pts[at])[0]
    best = float(np.nanmax(d))
    while True:
        bound = (d[starts] + d[ends] + (arc[ends] - arc[starts])) * 0.5
        keep = bound * (1 + 1e-9) + 1e-9 >= best
        starts = starts[keep]
        if stride == 1 or not len(starts):
            return best
        fine = max(1, stride // 4)
        starts = (starts[:, None] + np.arange(0, stride, fine)[None, :]).ravel()
        starts = starts[starts < n - 1]
        ends = np.minimum(starts + fine, n - 1)
        stride = fine
        at = starts[np.isnan(d[starts])]
        if len(at):
            d[at] = tree.query(pts[at])[0]
            best = max(best, float(d[at].max()))


def sample_distance(dense_rings, samples):
    """Largest distance of the samples from the dense outline (nearest of its points,
    at most STEP apart)."""
    if not samples:
        return 0.0
    pts = [r for r in dense_rings if len(r)]
    if not pts:
        return float("inf")
    return farthest_nearest(tree_of(np.vstack(pts)), np.array(samples, dtype=float))


class Dense:
    """Dense rings (at most STEP apart) as one array, with their search tree made once."""

    def __init__(self, rings):
        self.pts = np.vstack([r for r in rings if len(r)])
        self.arc = arc_lengths(self.pts)
        self._tree = None

    @property
    def tree(self):
        if self._tree is None:
            self._tree = tree_of(self.pts)
        return self._tree


def curve_distance(a, b):
    """Largest distance of the dense rings a from the dense rings b, and of b from a (each
    given as rings or as Dense)."""
    a = a if isinstance(a, Dense) else Dense(a)
    b = b if isinstance(b, Dense) else Dense(b)
    return farthest_nearest(b.tree, a.pts, a.arc), farthest_nearest(a.tree, b.pts, b.arc)


def band_share(region_, tol):
    """The area of the band of one tolerance along the outline (each side) over the area."""
    return region_.boundary.length * tol / region_.area if region_.area > 0 else 0.0


def iou_of(a, b):
    if a is None or b is None:
        return 1.0 if (a is None) == (b is None) else 0.0
    u = a.union(b).area
    return a.intersection(b).area / u if u > 0 else 1.0


def reference_iou(gs, g, src, tol):
    """IoU with the source of the QK curve model, or of cu2qu's quadratics."""
    if g["m"]:
        return iou_of(src, region([[(x, y) for x, y, _ in r] for r in g["m"]]))
    rec = RecordingPen()
    gs[g["name"]].draw(Cu2QuPen(rec, tol, reverse_direction=False))
    pen = FlatPen(None)
    rec.replay(pen)
    return iou_of(src, region(pen.rings))


def cu2qu_points(glyphset, name, tol):
    rec = RecordingPen()
    glyphset[name].draw(Cu2QuPen(rec, tol, reverse_direction=False))
    count = 0
    start = None
    last = None
    for op, args in rec.value:
        if op == "moveTo":
            count += 1
            start = args[0]
            last = start
        elif op in ("lineTo", "qCurveTo", "curveTo"):
            count += len(args)
            last = args[-1]
        elif op in ("closePath", "endPath"):
            if last == start:
                count -= 1
    return count


def main():
    path, tol, min_iou = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    max_ratio = float(sys.argv[4]) if len(sys.argv) > 4 else None
    glyphs = []
    font_path = None
    cur = None
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] == "font":
                font_path = p[1]
            elif p[0] == "glyph":
                cur = {"name": p[1], "q": [], "c": [], "s": [], "m": []}
                glyphs.append(cur)
            elif p[0] in ("q", "c", "m"):
                n = int(p[1])
                v = p[2:]
                cur[p[0]].append([(float(v[3 * i]), float(v[3 * i + 1]), int(v[3 * i + 2])) for i in range(n)])
            elif p[0] == "s":
                n = int(p[1])
                v = list(map(float, p[2:2 + 2 * n]))
                cur["s"].extend((v[2 * i], v[2 * i + 1]) for i in range(n))
    font = TTFont(font_path)
    gs = font.getGlyphSet()
    failures = []
    worst = {"q": [1.0, 0.0], "c": [1.0, 0.0]}
    worst_model = {"q": 1.0, "c": 1.0}
    # The largest distance of a result from the QK curve model, or the model's from it.
    model_away = {"q": [0.0, ""], "c": [0.0, ""]}
    ours_points = 0
    cu2qu_total = 0
    below = 0
    below_model = 0  # results below MIN_IOU against the QK curve model
    # The results below MIN_IOU: count, lowest IoU, largest distance from the curve they
    # were converted from (the font's cubics or the QK curve model, along its whole length,
    # both ways), least and largest band share; by source ("font" or "model").
    near = {src: {"count": 0, "iou": 1.0, "distance": 0.0, "band": [1.0, 0.0]}
            for src in ("font", "model")}
    # cu2qu's quadratics of the glyphs without "m" lines: count below MIN_IOU, lowest IoU;
    # and our results' IoU less cu2qu's where ours is below MIN_IOU (least).
    cu2qu = {"count": 0, "below": 0, "iou": 1.0}
    # The least IoU of a result below MIN_IOU less its reference's: against cu2qu (False),
    # against the QK curve model (True).
    lead = {False: 1.0, True: 1.0}
    for g in glyphs:
        pen = FlatPen(gs)
        gs[g["name"]].draw(pen)
        src = region(pen.rings)
        ref_iou = None
        model = region([[(x, y) for x, y, _ in r] for r in g["m"]]) if g["m"] else None
        model_dense = Dense([densify([(x, y) for x, y, _ in r]) for r in g["m"]]) if g["m"] else None
        curve = None  # the dense rings of the font's cubics
        if max_ratio is not None and not g["m"] and g["q"] and src is not None and src.area > 0:
            ref_iou = reference_iou(gs, g, src, tol)
            cu2qu["count"] += 1
            cu2qu["iou"] = min(cu2qu["iou"], ref_iou)
            if ref_iou < min_iou:
                cu2qu["below"] += 1
        for kind, flat in (("q", flatten_quadratic), ("c", flatten_cubic)):
            if not g[kind]:
                continue
            rings = [flat(c) for c in g[kind] if c]
            ours = region(rings)
            dense = [densify(flat(c, 1.0)) for c in g[kind] if c]
            if src is None or src.area == 0:
                iou = 1.0 if ours is None or ours.area < 1 else 0.0
            elif ours is None:
                iou = 0.0
            else:
                iou = src.intersection(ours).area / src.union(ours).area
            fine_ours = None
            if model is not None:
                miou = iou_of(model, ours)
                worst_model[kind] = min(worst_model[kind], miou)
                if miou < min_iou:
                    below_model += 1
                if miou < MIN_MODEL_IOU:
                    failures.append("%s %s: IoU %.5f with the QK curve model" % (g["name"], kind, miou))
                fine_ours = [densify(flat(c, 0.5)) for c in g[kind] if c]
                away = max(curve_distance(fine_ours, model_dense))
                if away > model_away[kind][0]:
                    model_away[kind] = [away, g["name"]]
                if away > tol + 0.02:
                    failures.append("%s %s: %.3f from the QK curve model" % (g["name"], kind, away))
            d = sample_distance(dense, g["s"])
            if iou < min_iou and src is not None and src.area > 0 and ours is not None:
                if model is None:
                    if curve is None:
                        fine = FlatPen(gs, step=0.5)
                        gs[g["name"]].draw(fine)
                        curve = Dense([densify(r) for r in fine.rings if len(r) > 1])
                    away = max(curve_distance([densify(flat(c, 0.5)) for c in g[kind] if c], curve))
                    entry = near["font"]
                else:
                    entry = near["model"]
                band = band_share(src, tol)
                entry["count"] += 1
                entry["iou"] = min(entry["iou"], iou)
                entry["distance"] = max(entry["distance"], away)
                entry["band"] = [min(entry["band"][0], band), max(entry["band"][1], band)]
                if away > tol + 0.02:
                    failures.append("%s %s: IoU %.5f, %.3f from the curve it was converted from"
                                    % (g["name"], kind, iou, away))
            worst[kind][0] = min(worst[kind][0], iou)
            worst[kind][1] = max(worst[kind][1], d)
            if iou < min_iou:
                below += 1
                if ref_iou is None:
                    ref_iou = reference_iou(gs, g, src, tol)
                margin = MODEL_MARGIN if g["m"] else CU2QU_MARGIN
                lead[bool(g["m"])] = min(lead[bool(g["m"])], iou - ref_iou)
                if iou < ref_iou - margin:
                    failures.append("%s %s: IoU %.5f (reference %.5f)" % (g["name"], kind, iou, ref_iou))
            if d > tol + 0.02:
                failures.append("%s %s: a sample %.3f from the outline" % (g["name"], kind, d))
        if max_ratio is not None and g["q"]:
            ours_points += sum(len(c) - 1 for c in g["q"])
            cu2qu_total += cu2qu_points(gs, g["name"], tol)
    print("%d glyphs; quadratic: lowest IoU %.5f, farthest sample %.3f; cubic: lowest IoU %.5f, "
          "farthest sample %.3f" % (len(glyphs), worst["q"][0], worst["q"][1], worst["c"][0], worst["c"][1]))
    if any(g["m"] for g in glyphs):
        print("against the QK curve model: quadratic lowest IoU %.5f, farthest %.3f (%s); cubic "
              "lowest IoU %.5f, farthest %.3f (%s); %d results below IoU %.3f"
              % (worst_model["q"], model_away["q"][0], model_away["q"][1], worst_model["c"],
                 model_away["c"][0], model_away["c"][1], below_model, min_iou))
    if max_ratio is not None and cu2qu_total:
        ratio = ours_points / cu2qu_total
        print("quadratic points %d, cu2qu points %d, ratio %.3f" % (ours_points, cu2qu_total, ratio))
        if ratio > max_ratio:
            failures.append("%.3f times the points of cu2qu" % ratio)
    if cu2qu["count"]:
        print("cu2qu: %d of %d glyphs below IoU %.3f, lowest %.5f" % (cu2qu["below"], cu2qu["count"],
                                                                      min_iou, cu2qu["iou"]))
    print("%d results below IoU %.3f, each within %.3f (QK curve model) or %.3f (cu2qu) of its "
          "reference unless listed" % (below, min_iou, MODEL_MARGIN, CU2QU_MARGIN))
    for key, what in ((True, "the QK curve model"), (False, "cu2qu")):
        if lead[key] < 1.0:
            print("of those against %s: IoU less the reference's at least %.5f" % (what, lead[key]))
    for src_, what in (("font", "the font's cubics"), ("model", "the QK curve model")):
        e = near[src_]
        if e["count"]:
            print("%d results below IoU %.3f against %s (lowest %.5f): each within %.3f of that "
                  "curve along its whole length; the band of one tolerance along the outline is "
                  "%.4f to %.4f of their area"
                  % (e["count"], min_iou, what, e["iou"], e["distance"], e["band"][0], e["band"][1]))
    for f_ in failures[:40]:
        print("  " + f_)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
