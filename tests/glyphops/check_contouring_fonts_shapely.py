"""Every glyph of seven fonts (Liberation Sans and Serif, DejaVu Serif and Sans Mono, TeX
Gyre Termes and Cursor, Latin Modern Mono; CFF outlines made quadratic by fontTools'
cu2qu) scaled to the 15000 body and contoured (mode 11, mitre corners) by +10, +40, -15
and +120 per 1000 em, against Shapely's mitre buffer of the glyph's point polygons
(even-odd; glyphs whose own polygons cross themselves are left out).

Measured per distance: the status the probe reports (a glyph whose offsets all vanish
must say so: status 3 and an empty result, never the glyph unchanged; a refused glyph
says why), the share of glyphs whose disagreement with Shapely (area of the symmetric
difference over the area of the reference) is within 1 %, and the results whose rings
cross each other.

usage: check_contouring_fonts_shapely.py PROBE WORK_DIR FONT... [--min-share P]
                                         [--distance D]   (one of the four alone)
The test fails when a glyph comes back unchanged without a status, when an empty result
comes without status 3, or when the share within 1 % falls below P (percent)."""
import os
import subprocess
import sys

from shapely.geometry import Polygon

from check_contouring_font_shapely import rings, shape

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE = os.path.join(HERE, "..", "support", "make_real_glyphs.py")
BODY = 15000.0
DISTANCES = (10, 40, -15, 120)


def read_input(path):
    glyphs, upm, order = {}, 1000, []
    with open(path) as f:
        name, rows = None, []
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "unitsPerEm":
                upm = int(parts[1])
            elif parts[0] == "glyph":
                name, rows = parts[2], []
            elif parts[0] == "end":
                glyphs[name] = rows
                order.append(name)
                name = None
            elif name is not None and len(parts) == 3:
                rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    return glyphs, upm, order


def write_scaled(glyphs, order, factor, path):
    with open(path, "w") as f:
        f.write("korrin-qk-glyphs 1\nfont scaled\nunitsPerEm 15000\n")
        for i, name in enumerate(order):
            rows = glyphs[name]
            f.write("glyph %d %s 0 0 %d\n" % (i, name, len(rows)))
            for k, x, y in rows:
                f.write("%d %d %d\n" % (k, round(x * factor), round(y * factor)))
            f.write("end\n")


def read_results(text):
    results, name, rows, status = {}, None, [], 0
    for line in text.split("\n"):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "glyph":
            if name is not None:
                results[name] = (status, rows)
            name, rows, status = parts[1], [], 0
        elif parts[0] == "status":
            status = int(parts[1])
        elif len(parts) == 3:
            rows.append((int(parts[0]), float(parts[1]), float(parts[2])))
    if name is not None:
        results[name] = (status, rows)
    return results


def crossing(rs):
    polys = [Polygon(r) for r in rs]
    for i in range(len(polys)):
        if not polys[i].is_valid:
            return True
        for j in range(i + 1, len(polys)):
            a, b = polys[i].exterior, polys[j].exterior
            if a.crosses(b):
                return True
    return False


def main():
    args = sys.argv[1:]
    min_share = 0.0
    if "--min-share" in args:
        i = args.index("--min-share")
        min_share = float(args[i + 1])
        del args[i:i + 2]
    distances = DISTANCES
    if "--distance" in args:
        i = args.index("--distance")
        distances = (int(args[i + 1]),)
        del args[i:i + 2]
    probe, work, fonts = args[0], args[1], args[2:]
    os.makedirs(work, exist_ok=True)
    failures = 0
    for font in fonts:
        base = os.path.splitext(os.path.basename(font))[0]
        raw = os.path.join(work, base + ".qkg")
        subprocess.run(["/usr/bin/python3", MAKE, font, raw], check=True)
        glyphs, upm, order = read_input(raw)
        factor = BODY / upm
        scaled = os.path.join(work, base + ".15000.qkg")
        write_scaled(glyphs, order, factor, scaled)
        for d in distances:
            units = d * BODY / 1000.0
            out = subprocess.run([probe, scaled, "11", str(units)], capture_output=True,
                                 text=True, check=True).stdout
            results = read_results(out)
            silent, statuses, widths, crossings = [], {}, [], []
            for name, (status, rows) in results.items():
                src_rows = [(k, round(x * factor), round(y * factor)) for k, x, y in glyphs[name]]
                statuses[status] = statuses.get(status, 0) + 1
                if status == 0 and rows == [(k, float(x), float(y)) for k, x, y in src_rows]:
                    silent.append(name)
                if not rows and status != 3:
                    silent.append(name)
                src = rings(src_rows)
                if not src or any(not Polygon(r).is_valid for r in src):
                    continue
                got_rings = rings(rows)
                if status == 0 and crossing(got_rings):
                    crossings.append(name)
                if status not in (0, 3):
                    continue
                ref = shape(src).buffer(units, join_style=2, mitre_limit=10)
                got = shape(got_rings)
                diff = ref.area if got is None else ref.symmetric_difference(got).area
                widths.append((diff / max(ref.area, 1.0), name))
            widths.sort(reverse=True)
            share = 100.0 * sum(1 for w, _ in widths if w <= 0.01) / max(len(widths), 1)
            ok = not silent and share >= min_share
            print("%s %s %+d/1000 em: %d glyphs, statuses %s, %.2f %% within 1 %% of Shapely, "
                  "%d with crossing rings; worst: %s%s" %
                  ("ok  " if ok else "FAIL", base, d, len(results), statuses, share,
                   len(crossings), ", ".join("%s %.3f" % (n, w) for w, n in widths[:6]),
                   ("; unchanged or empty without status: " + " ".join(silent[:10]))
                   if silent else ""))
            sys.stdout.flush()
            failures += 0 if ok else 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
