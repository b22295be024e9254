#!/usr/bin/python3
# Fonts exported from Tolvane's sources and from its corrected targets, pair by pair:
#   check_tolvane_exports.py [--bounds] SOURCE_EXPORT TARGET_EXPORT ...
# Each export loads in fontTools (every table) and FreeType (every glyph); the target
# holds the source's glyph set; each glyph's area (fontTools AreaPen) is within 2 % of
# the source glyph's (how many are off by more than 0.5 % is printed: the aligned-line
# check removes points a few units off a line, up to about 1 % of a small glyph); with
# --bounds no target glyph's control bounds lie farther from its tight bounds than the
# source glyph's do, and never more than 1 unit where the source's were within it (the
# inserted extreme points). Faults go to standard error, one line of figures a pair to
# standard output; exit status 1 on any fault.
import sys

import freetype
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen, ControlBoundsPen
from fontTools.ttLib import TTFont

faults = 0


def fault(text):
    global faults
    faults += 1
    print(text, file=sys.stderr)


def load(path):
    font = TTFont(path)
    for tag in font.keys():
        font[tag]  # decompiles every table
    face = freetype.Face(path)
    for i in range(face.num_glyphs):
        face.load_glyph(i, freetype.FT_LOAD_NO_SCALE)
    return font


def areas(font):
    gs = font.getGlyphSet()
    out = {}
    for name in font.getGlyphOrder():
        pen = AreaPen(gs)
        gs[name].draw(pen)
        out[name] = abs(pen.value)
    return out


args = sys.argv[1:]
bounds = False
if args and args[0] == "--bounds":
    bounds = True
    args = args[1:]
for source_path, target_path in zip(args[0::2], args[1::2]):
    try:
        source, target = load(source_path), load(target_path)
    except Exception as e:  # a font that does not load is the fault reported
        fault(f"{target_path}: does not load: {e}")
        continue
    a, b = areas(source), areas(target)
    if set(a) != set(b):
        fault(f"{target_path}: glyph set differs: lost {sorted(set(a) - set(b))[:5]} new {sorted(set(b) - set(a))[:5]}")
    worst = 0.0
    beyond = 0
    for name in set(a) & set(b):
        diff = abs(a[name] - b[name])
        if diff > max(0.005 * a[name], 1.0):
            beyond += 1
        if diff > max(0.02 * a[name], 1.0):
            fault(f"{target_path}: glyph {name} area {b[name]:.1f} against {a[name]:.1f}")
        if a[name] > 0:
            worst = max(worst, diff / a[name])
    off = 0
    if bounds:

        def spread(font, name):
            gs = font.getGlyphSet()
            tight, control = BoundsPen(gs), ControlBoundsPen(gs)
            gs[name].draw(tight)
            gs[name].draw(control)
            if not tight.bounds or not control.bounds:
                return 0.0
            return max(abs(p - q) for p, q in zip(tight.bounds, control.bounds))

        source_names = set(source.getGlyphOrder())
        for name in target.getGlyphOrder():
            t = spread(target, name)
            s = spread(source, name) if name in source_names else 0.0
            if t > max(s, 1.0):
                off += 1
                if off <= 5:
                    fault(f"{target_path}: glyph {name} control bounds {t:.2f} from its tight bounds, the source's {s:.2f}")
    print(f"{target_path}: {len(b)} glyphs, worst area change {100 * worst:.3f} %, {beyond} beyond 0.5 %, "
          f"off bounds {off}")
sys.exit(1 if faults else 0)
