"""Checks Sarnet's glyph loaders against fontTools on real fonts.

TrueType: every glyph loads with the points and on-curve kinds of fontTools' glyf
coordinates (composites resolved, scaled components within 1 unit), one closing point per
contour and the shift to xmin 0; advance and left side bearing equal hmtx; the counting
pass gives exactly the points and contours loaded.
Type 1: every charstring gives the outline fontTools' T1CharString draws into a
RecordingPen, segment by segment (ours plus sbx, within 1 unit), and the stem edges carry
the vertical stems and the stem widths of the stem operators.

usage: check_glyph_outlines.py PROBE FONT
"""
import subprocess
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.transformPen import TransformPen


def run_probe(probe, font):
    out = subprocess.run([probe, "glyphs", font], capture_output=True, text=True, check=True).stdout
    glyphs, cur = {}, None
    for line in out.splitlines():
        f = line.split()
        if f[0] == "open":
            assert f[1] == "0", line
        elif f[0] == "g":
            cur = {"name": f[2], "status": int(f[3]), "p": [], "c": [], "e": []}
            glyphs[int(f[1])] = cur
        elif f[0] == "n":
            cur["n"] = (int(f[1]), int(f[2]))
        elif f[0] == "m":
            cur["m"] = [int(v) for v in f[1:]]
        elif f[0] == "c":
            cur["c"].append(int(f[1]))
        elif f[0] == "p":
            cur["p"].append((int(f[1]), int(f[2]), int(f[3])))
        elif f[0] == "e":
            cur["e"].append((f[1], int(f[2]), int(f[3]), int(f[4]), int(f[5])))
    return glyphs


def check_truetype(probe, path):
    from fontTools.ttLib import TTFont
    font = TTFont(path)
    glyf, hmtx = font["glyf"], font["hmtx"]
    order = font.getGlyphOrder()
    ours = run_probe(probe, path)
    errors = []
    for gid, name in enumerate(order):
        g = ours.get(gid)
        if g is None or g["status"] != 0:
            errors.append(f"{name}: status {None if g is None else g['status']}")
            continue
        adv, lsb = hmtx[name]
        m = g["m"]
        if (m[0], m[1]) != (adv, lsb):
            errors.append(f"{name}: metrics {m[0]} {m[1]} != hmtx {adv} {lsb}")
        tg = glyf[name]
        if tg.numberOfContours == 0:
            if g["p"]:
                errors.append(f"{name}: points in an empty glyph")
            continue
        coords, ends, flags = tg.getCoordinates(glyf)
        if not coords:
            if g["p"]:
                errors.append(f"{name}: points in an empty composite")
            continue
        xmin = tg.xMin if tg.numberOfContours > 0 else min(x for x, _ in coords)
        want, start = [], 0
        for e in ends:
            run = [(1 if flags[i] & 1 else 0, coords[i][0], coords[i][1]) for i in range(start, e + 1)]
            want += run + [run[0]]
            start = e + 1
        want = [(k, x - xmin, y) for k, x, y in want]
        tol = 0 if tg.numberOfContours > 0 else 1
        if len(want) != len(g["p"]):
            errors.append(f"{name}: {len(g['p'])} points, fontTools {len(want)}")
            continue
        bad = [i for i, (a, b) in enumerate(zip(g["p"], want))
               if a[0] != b[0] or abs(a[1] - b[1]) > tol or abs(a[2] - b[2]) > tol]
        if bad:
            i = bad[0]
            errors.append(f"{name}: point {i} {g['p'][i]} != {want[i]} ({len(bad)} differ)")
        if g["n"] != (len(g["p"]), len(g["c"])):
            errors.append(f"{name}: counted {g['n']}, loaded {len(g['p'])} {len(g['c'])}")
    return len(order), errors


def t1_points(glyphset, name):
    """(kind, x, y) per contour in our form: a closing point where the last differs."""
    pen = RecordingPen()
    glyphset[name].draw(pen)
    contours, cur = [], []

    def draw(value, offset):
        nonlocal cur
        for op, args in value:
            if op == "addComponent":
                sub = RecordingPen()
                glyphset[args[0]].draw(TransformPen(sub, args[1]))
                draw(sub.value, None)
            elif op == "moveTo":
                if cur:
                    contours.append(cur)
                cur = [(1,) + tuple(args[0])]
            elif op == "lineTo":
                cur.append((1,) + tuple(args[0]))
            elif op in ("curveTo", "qCurveTo"):
                for i, p in enumerate(args):
                    cur.append((1 if i == len(args) - 1 else 0,) + tuple(p))
            elif op in ("closePath", "endPath"):
                if cur:
                    if cur[-1][1:] != cur[0][1:]:
                        cur.append((1,) + cur[0][1:])
                    contours.append(cur)
                cur = []
    draw(pen.value, None)
    if cur:
        if cur[-1][1:] != cur[0][1:]:
            cur.append((1,) + cur[0][1:])
        contours.append(cur)
    return contours


def t1_stems(charstrings, subrs, name):
    """The (operator, position, width) of every stem the charstring runs, subroutines followed."""
    stems = []
    stack, pops = [], []

    def run(cs, depth=0):
        nonlocal pops
        cs.decompile()
        for tok in cs.program:
            if not isinstance(tok, str):
                stack.append(tok)
                continue
            if tok == "callsubr":
                n = stack.pop()
                if 0 <= n < len(subrs) and depth < 10:
                    if run(subrs[n], depth + 1) == "endchar":
                        return "endchar"
                continue
            if tok == "return":
                return "return"
            if tok == "callothersubr":
                which, count = stack.pop(), stack.pop()
                args = [stack.pop() for _ in range(count)]
                pops = args if which == 3 else ([0, 0] if which == 0 else [])
                continue
            if tok == "pop":
                stack.append(pops.pop(0) if pops else 0)
                continue
            if tok == "div":
                b, a = stack.pop(), stack.pop()
                stack.append(int(a / b) if b else a)
                continue
            if tok in ("hstem", "vstem"):
                stems.append((tok, stack[0], stack[1]))
            elif tok in ("hstem3", "vstem3"):
                for i in range(3):
                    stems.append((tok, stack[2 * i], stack[2 * i + 1]))
            elif tok == "endchar":
                return "endchar"
            del stack[:]
        return None
    run(charstrings[name])
    return stems


def our_stems(edges):
    """(axis, position or None, width) of the stems in our edge groups, in edge order."""
    out = []
    groups = {}
    for axis, grp, value, ref, flags in edges:
        groups.setdefault((axis, grp), []).append((value, flags))
    for (axis, grp), es in groups.items():
        i = 1  # after the origin edge
        while i < len(es):
            value, flags = es[i]
            if flags & 0x2000:  # zone anchor, edge relative to the zone, width
                if i + 2 < len(es):
                    out.append((axis, None, es[i + 2][0]))
                i += 3
            else:
                pos = value if flags & 0x200 else None
                if i + 1 < len(es):
                    out.append((axis, pos, es[i + 1][0]))
                i += 2
    return out


def vstem3_triples(stems):
    run = [p for o, p, w in stems if o == "vstem3"]
    return [run[i:i + 3] for i in range(0, len(run) - 2, 3)]


def check_type1(probe, path):
    from fontTools.t1Lib import T1Font
    f = T1Font(path)
    f.parse()
    glyphset = f.getGlyphSet()
    charstrings = f.font["CharStrings"]
    subrs = f.font["Private"].get("Subrs", [])
    ours = run_probe(probe, path)
    errors = []
    for _, g in sorted(ours.items()):
        name = g["name"]
        if g["status"] != 0:
            errors.append(f"{name}: status {g['status']}")
            continue
        sbx = g["m"][1]
        want = [p for c in t1_points(glyphset, name) for p in c]
        got = [(k, x + sbx, y) for k, x, y in g["p"]]
        if len(want) != len(got):
            errors.append(f"{name}: {len(got)} points, fontTools {len(want)}")
            continue
        bad = [i for i, (a, b) in enumerate(zip(got, want))
               if a[0] != b[0] or abs(a[1] - b[1]) > 1 or abs(a[2] - b[2]) > 1]
        if bad:
            i = bad[0]
            errors.append(f"{name}: point {i} {got[i]} != {want[i]} ({len(bad)} differ)")
        stems = t1_stems(charstrings, subrs, name)
        got_stems = our_stems(g["e"])
        for axis, op in (("x", "vstem"), ("y", "hstem")):
            want_w = sorted(abs(w) for o, p, w in stems if o.startswith(op))
            have_w = sorted(abs(w) for a, pos, w in got_stems if a == axis)
            if want_w != have_w:
                errors.append(f"{name}: {op} widths {have_w} != {want_w}")
        # Vertical stems are not snapped: their positions are the operands (the second and
        # third stem of a vstem3 become distances to the stem before).
        want_p = [p for o, p, w in stems if o == "vstem"]
        # The three of a vstem3 are ordered by position; the lowest stays a position.
        triples = [sorted(stems_of) for stems_of in vstem3_triples(stems)]
        want_p += [t[0] for t in triples]
        have_p = sorted(pos for a, pos, w in got_stems if a == "x" and pos is not None)
        if sorted(want_p) != have_p:
            errors.append(f"{name}: vstem positions {have_p} != {sorted(want_p)}")
    return len(ours), errors


def main():
    probe, font = sys.argv[1], sys.argv[2]
    n, errors = (check_type1 if font.endswith((".pfb", ".pfa")) else check_truetype)(probe, font)
    for e in errors[:40]:
        print(e)
    print(f"{font}: {n} glyphs, {len(errors)} failures")
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
