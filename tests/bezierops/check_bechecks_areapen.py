#!/usr/bin/python3
"""The BE point improver with every check, correcting, over every glyph of an OpenType CFF
font, as it is and with every contour turned round; afterwards the sense word of every contour agrees with the sign of the area that
fontTools' AreaPen measures on the contour's cubic outline, and with its nesting: a
contour inside an even number of others (Shapely, on the outline flattened by fontTools'
FlattenPen) runs counter-clockwise (+1), one inside an odd number clockwise (-1).

usage: check_bechecks_areapen.py PROBE FONT
"""
import os
import subprocess
import sys
import tempfile

from fontTools.pens.areaPen import AreaPen
from fontTools.pens.basePen import BasePen
from shapely.geometry import Point, Polygon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import be_probe_io  # noqa: E402

MIN_AREA = 1.0  # contours of (almost) no area have no sense to compare


class Flatten(BasePen):
    """Points of the outline, each cubic in 16 steps."""

    def __init__(self):
        super().__init__(None)
        self.points = []

    def _moveTo(self, p):
        self.points.append(p)

    def _lineTo(self, p):
        self.points.append(p)

    def _curveToOne(self, p1, p2, p3):
        p0 = self._getCurrentPoint()
        for i in range(1, 17):
            self.points.append(be_probe_io.cubic_point(p0, p1, p2, p3, i / 16))

    def _closePath(self):
        pass


draw = be_probe_io.draw


def parse(text):
    glyphs = []
    it = iter(text.splitlines())
    for line in it:
        if not line.startswith("glyph "):
            continue
        _, index, count = line.split()
        contours = []
        for _ in range(int(count)):
            _, sense, level, n = next(it).split()
            pts = be_probe_io.read_points(it, int(n))
            contours.append((int(sense), int(level), pts))
        glyphs.append((int(index), contours))
    return glyphs


def main():
    probe, font = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        beg = os.path.join(tmp, "glyphs.beg")
        be_probe_io.make_be_glyph_file(font, beg)
        runs = [subprocess.run([probe, beg] + extra, check=True, capture_output=True, text=True)
                for extra in ([], ["reversed"])]
    failures, compared, total = [], 0, 0
    for run in runs:
        sys.stderr.write(run.stderr)
        glyphs = parse(run.stdout)
        total += len(glyphs)
        compared += check(glyphs, failures)
    print(f"{total} glyphs, {compared} contours compared")
    if failures or compared == 0:
        print("\n".join(failures[:50]))
        print(f"{len(failures)} contours disagree")
        return 1
    return 0


def check(glyphs, failures):
    compared = 0
    # The pen's sign convention, on a counter-clockwise unit square.
    square = AreaPen()
    draw([(12, 0, 0), (13, 1, 0), (13, 1, 1), (13, 0, 1), (13, 0, 0)], square)
    ccw_sign = 1 if square.value > 0 else -1
    for index, contours in glyphs:
        shapes = []
        for sense, level, pts in contours:
            pen = AreaPen()
            draw(pts, pen)
            flat = Flatten()
            draw(pts, flat)
            poly = Polygon(flat.points) if len(flat.points) >= 3 else None
            shapes.append((sense, pen.value * ccw_sign, poly, pts))
        for c, (sense, area, poly, pts) in enumerate(shapes):
            if abs(area) < MIN_AREA or poly is None:
                continue
            compared += 1
            sign = 1 if area > 0 else -1
            if sense != sign:
                failures.append(f"glyph {index} contour {c + 1}: sense {sense}, AreaPen area {area:.1f}")
                continue
            probe_point = Point(pts[0][1], pts[0][2])
            depth = sum(1 for d, (_, a2, p2, _) in enumerate(shapes)
                        if d != c and p2 is not None and abs(a2) >= MIN_AREA and p2.is_valid
                        and p2.contains(probe_point))
            wanted = 1 if depth % 2 == 0 else -1
            if sense != wanted:
                failures.append(f"glyph {index} contour {c + 1}: sense {sense} inside {depth} contours")
    return compared


if __name__ == "__main__":
    sys.exit(main())
