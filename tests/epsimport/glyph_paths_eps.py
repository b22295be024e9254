#!/usr/bin/env python3
"""Glyph paths as EPS, and the comparison of painted paths by area.

make FOLDER FONT...   writes FOLDER/glyphs_N.eps: real glyphs drawn with the path
                      operators (absolute and relative forms, arcs, arcto corners,
                      closepath, reversepath, gsave/grestore, translate, scale, rotate,
                      concat and several colours), painted with fill, eofill and stroke;
                      FOLDER/prelude.ps redefines the painting operators for Ghostscript
                      to print each painted path, flattened at flatness 0.01, in default
                      user space.
compare OURS THEIRS   OURS: the painted paths of the interpreter under test (segments in
                      device space, curves and arcs as they are); THEIRS: Ghostscript's
                      flattened ones. Flattens ours, builds even-odd areas with Shapely
                      and checks that every pair has an IoU of at least 0.999 and that the
                      counts agree.
"""
import math
import os
import sys

GLYPHS = {
    "DejaVuSans.ttf": "aBegOS&@8%QRx",
    "texgyreheros-regular.otf": "AEHKLMNTWZ?4e",
}


def fmt(v):
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def make(folder, fonts):
    from fontTools.pens.basePen import BasePen
    from fontTools.ttLib import TTFont

    class PsPen(BasePen):
        """Writes a glyph's contours as path operators."""

        def __init__(self, glyphset, relative, corners):
            super().__init__(glyphset)
            self.out = []
            self.relative = relative
            self.corners = corners
            self.ops = []
            self.cur = (0.0, 0.0)

        def _moveTo(self, p):
            self.ops = [("M", [p])]

        def _lineTo(self, p):
            self.ops.append(("L", [p]))

        def _curveToOne(self, p1, p2, p3):
            self.ops.append(("C", [p1, p2, p3]))

        def _closePath(self):
            self.flush(True)

        def _endPath(self):
            self.flush(False)

        def flush(self, close):
            ops = self.ops
            self.ops = []
            for i, (kind, pts) in enumerate(ops):
                nxt = ops[i + 1] if i + 1 < len(ops) else None
                if kind == "M":
                    if self.relative and self.out:
                        x, y = pts[0]
                        self.out.append("%s %s rmoveto" % (fmt(x - self.cur[0]), fmt(y - self.cur[1])))
                    else:
                        self.out.append("%s %s moveto" % (fmt(pts[0][0]), fmt(pts[0][1])))
                    self.cur = pts[0]
                    start = pts[0]
                elif kind == "L":
                    p = pts[0]
                    if self.corners and nxt is not None and nxt[0] == "L" and self.corner(p, nxt[1][0]):
                        b = nxt[1][0]
                        r = min(math.dist(self.cur, p), math.dist(p, b)) / 4
                        r = min(r, 30.0)
                        self.out.append("%s %s %s %s %s arcto" % (fmt(p[0]), fmt(p[1]), fmt(b[0]), fmt(b[1]), fmt(r)))
                        # The current point is now the second tangent point.
                        d = math.dist(p, b)
                        ax, ay = self.cur
                        v1 = ((ax - p[0]) / math.dist(self.cur, p), (ay - p[1]) / math.dist(self.cur, p))
                        v2 = ((b[0] - p[0]) / d, (b[1] - p[1]) / d)
                        ang = math.acos(max(-1, min(1, v1[0] * v2[0] + v1[1] * v2[1])))
                        t = r / math.tan(ang / 2)
                        self.cur = (p[0] + v2[0] * t, p[1] + v2[1] * t)
                    elif self.relative:
                        self.out.append("%s %s rlineto" % (fmt(p[0] - self.cur[0]), fmt(p[1] - self.cur[1])))
                        self.cur = p
                    else:
                        self.out.append("%s %s lineto" % (fmt(p[0]), fmt(p[1])))
                        self.cur = p
                else:
                    if self.relative:
                        c = self.cur
                        self.out.append(" ".join(fmt(v) for q in pts for v in (q[0] - c[0], q[1] - c[1])) + " rcurveto")
                    else:
                        self.out.append(" ".join(fmt(v) for q in pts for v in q) + " curveto")
                    self.cur = pts[2]
            if close:
                self.out.append("closepath")
                self.cur = start

        def corner(self, p, b):
            a = self.cur
            l1, l2 = math.dist(a, p), math.dist(p, b)
            if l1 < 40 or l2 < 40:
                return False
            cross = (p[0] - a[0]) * (b[1] - p[1]) - (p[1] - a[1]) * (b[0] - p[0])
            return abs(cross) > 0.2 * l1 * l2

    colours = ["0.8 0.1 0.1 setrgbcolor", "0.6 0.9 0.7 sethsbcolor", "0.3 setgray",
               "0.1 0.7 0.2 0 setcmykcolor", "0 0 1 setrgbcolor"]
    files = []
    n = 0
    for font_path in fonts:
        font = TTFont(font_path)
        glyphset = font.getGlyphSet()
        cmap = font.getBestCmap()
        upm = font["head"].unitsPerEm
        chars = GLYPHS.get(os.path.basename(font_path), "aBe")
        lines = ["%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 612 792", "%%EndComments"]
        for i, ch in enumerate(chars):
            name = cmap.get(ord(ch))
            if name is None:
                continue
            mode = i % 5
            pen = PsPen(glyphset, relative=(mode == 1), corners=(mode == 3))
            glyphset[name].draw(pen)
            s = 90.0 / upm
            x0 = 40 + (i % 4) * 140
            y0 = 60 + (i // 4) * 170
            body = []
            body.append("gsave")
            body.append(colours[mode])
            if mode == 0:
                body.append("%s %s translate %s %s scale" % (x0, y0, fmt(s), fmt(s)))
            elif mode == 1:
                body.append("%s %s translate 17 rotate %s %s scale" % (x0 + 20, y0, fmt(s), fmt(s * 0.9)))
            elif mode == 2:
                body.append("[%s 0 %s %s %s %s] concat" % (fmt(s), fmt(s * 0.3), fmt(s), x0, y0))
            elif mode == 3:
                body.append("%s %s translate %s %s scale" % (x0, y0, fmt(s), fmt(s)))
            else:
                body.append("%s %s translate -1 1 scale -25 rotate %s %s scale" % (x0 + 90, y0, fmt(s), fmt(s)))
            body.append("newpath")
            if mode == 3:
                body.append("-120 -120 60 0 360 arc closepath")
            if mode == 4:
                body.append("-120 -120 60 360 0 arcn closepath")
            body.extend(pen.out)
            if mode == 2:
                body.append("reversepath gsave 0.5 setgray eofill grestore newpath")
            elif mode == 4:
                body.append("stroke")
            else:
                body.append("fill")
            body.append("grestore")
            lines.extend(body)
            n += 1
        lines.append("%%EOF")
        path = os.path.join(folder, "glyphs_%d.eps" % len(files))
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        files.append(path)
    prelude = r"""
/korrin_p { 20 string cvs print } bind def
/korrin_pt { exch korrin_p ( ) print korrin_p (\n) print } bind def
/korrin_dump {
  (P ) print print (\n) print
  gsave matrix defaultmatrix setmatrix 0.01 setflat flattenpath
  { (M ) print korrin_pt } { (L ) print korrin_pt } { 6 { pop } repeat (C\n) print } { (Z\n) print }
  pathforall grestore newpath
} bind def
/fill { (fill) korrin_dump } bind def
/eofill { (eofill) korrin_dump } bind def
/stroke { (stroke) korrin_dump } bind def
"""
    with open(os.path.join(folder, "prelude.ps"), "w") as f:
        f.write(prelude)
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write("\n".join(files) + "\n")
    print("wrote %d files, %d glyphs" % (len(files), n))


def read_paintings(path):
    """Each painting: (painter, list of subpaths, each a list of (kind, values))."""
    paintings = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "P":
                paintings.append((parts[1], []))
                continue
            if not paintings or parts[0] not in "MLCAZ":
                continue
            values = [float(v) for v in parts[1:]]
            subpaths = paintings[-1][1]
            if parts[0] == "M" or not subpaths:
                subpaths.append([])
            subpaths[-1].append((parts[0], values))
    return paintings


def flatten(subpath):
    """The points of a subpath in device space, curves and arcs in fine steps."""
    pts = []
    for kind, v in subpath:
        if kind in "ML":
            pts.append((v[0], v[1]))
        elif kind == "C":
            x0, y0 = pts[-1] if pts else (v[0], v[1])
            for k in range(1, 65):
                t = k / 64.0
                u = 1 - t
                pts.append((u ** 3 * x0 + 3 * u * u * t * v[0] + 3 * u * t * t * v[2] + t ** 3 * v[4],
                            u ** 3 * y0 + 3 * u * u * t * v[1] + 3 * u * t * t * v[3] + t ** 3 * v[5]))
        elif kind == "A":
            xa, ya, r1, r2, r3, r4, p1, p2, o = v
            sweep = p2 - p1
            if o:
                while sweep < 0:
                    sweep += 360
            else:
                while sweep > 0:
                    sweep -= 360
            steps = max(8, int(abs(sweep) / 2))
            for k in range(0, steps + 1):
                t = math.radians(p1 + sweep * k / steps)
                pts.append((xa + r1 * math.cos(t) + r2 * math.sin(t), ya + r3 * math.cos(t) + r4 * math.sin(t)))
    return pts


def area_of(painting, flat):
    from shapely.geometry import Polygon
    from shapely.validation import make_valid
    shape = None
    for sub in painting[1]:
        pts = flatten(sub) if not flat else [(v[0], v[1]) for k, v in sub if k in "ML"]
        if len(pts) < 3:
            continue
        poly = make_valid(Polygon(pts))
        shape = poly if shape is None else shape.symmetric_difference(poly)
    return shape


def compare(ours_path, theirs_path):
    ours = read_paintings(ours_path)
    theirs = read_paintings(theirs_path)
    failures = 0
    lowest = 1.0
    if len(ours) != len(theirs):
        print("painted paths: %d here, %d in ghostscript" % (len(ours), len(theirs)))
        failures += 1
    for i, (a, b) in enumerate(zip(ours, theirs)):
        if a[0] != b[0]:
            print("painting %d: %s here, %s in ghostscript" % (i, a[0], b[0]))
            failures += 1
        ga, gb = area_of(a, False), area_of(b, True)
        if ga is None or gb is None:
            if (ga is None) != (gb is None):
                print("painting %d: an area on one side only" % i)
                failures += 1
            continue
        union = ga.union(gb).area
        iou = 1.0 if union == 0 else ga.intersection(gb).area / union
        lowest = min(lowest, iou)
        status = "ok" if iou >= 0.999 else "FAIL"
        print("painting %d (%s): IoU %.6f, area %.1f %s" % (i, a[0], iou, ga.area, status))
        if iou < 0.999:
            failures += 1
    print("%d paintings, %d failures, lowest IoU %.6f" % (len(ours), failures, lowest))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        sys.exit(compare(sys.argv[2], sys.argv[3]))
    else:
        print(__doc__)
        sys.exit(2)
