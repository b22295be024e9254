"""Every glyph of DejaVu Sans contoured by +20 and -20 units (mode 11, mitre corners)
against Shapely's mitre buffer of the glyph's point polygons (even-odd).  The measure
of a glyph is the mean width of the disagreement: the area of the symmetric difference
divided by the length of the reference outline.  The curve points of a glyph move along
their normals while Shapely moves the polygon's edges, so a small width is expected;
glyphs whose own polygons cross themselves are left out.  At least 99 % of the glyphs
must agree within 2 units (a tenth of the distance); the worst are listed.  With
"--runs DIR" the result points are read from the runs contouring_font_runs.py made."""
import sys

from shapely.geometry import Polygon
from shapely.validation import make_valid

from contouring_font_runs import points_output


def read_glyphs(lines, header):
    glyphs, name, rows = {}, None, []
    for line in lines:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "glyph":
            if name is not None and not header:
                glyphs[name] = rows
            name, rows = parts[header and 2 or 1], []
            continue
        if parts[0] == "end":
            glyphs[name] = rows
            name = None
            continue
        if name is None or len(parts) != 3:
            continue
        rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    if name is not None and not header:
        glyphs[name] = rows
    return glyphs


def rings(rows):
    out, cur = [], []
    for k, x, y in rows:
        if k == 12 and cur:
            out.append(cur)
            cur = []
        cur.append((x, y))
    if cur:
        out.append(cur)
    return [r for r in out if len(r) >= 4]


def shape(rs):
    g = None
    for r in rs:
        p = make_valid(Polygon(r))
        g = p if g is None else g.symmetric_difference(p)
    return g


def main():
    args = sys.argv[1:]
    runs = None
    if "--runs" in args:
        at = args.index("--runs")
        runs = args[at + 1]
        del args[at:at + 2]
    probe, qkg = args[0], args[1]
    with open(qkg) as f:
        inputs = read_glyphs(f, True)
    failures = 0
    for d in (20, -20):
        out = points_output(probe, qkg, d, runs)
        results = read_glyphs(out.split("\n"), False)
        widths = []
        for name, rows in results.items():
            src = rings(inputs.get(name, []))
            if not src or any(not Polygon(r).is_valid for r in src):
                continue
            ref = shape(src).buffer(d, join_style=2, mitre_limit=10)
            got = shape(rings(rows))
            if got is None:
                diff = ref.area
            else:
                diff = ref.symmetric_difference(got).area
            widths.append((diff / max(ref.length, 1.0), name))
        widths.sort(reverse=True)
        good = sum(1 for w, _ in widths if w <= 2.0)
        share = good / max(len(widths), 1)
        ok = share >= 0.99
        print("%s distance %d: %d glyphs, %.2f %% within 2 units; worst: %s" %
              ("ok  " if ok else "FAIL", d, len(widths), 100 * share,
               ", ".join("%s %.1f" % (n, w) for w, n in widths[:8])))
        failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
